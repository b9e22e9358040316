/*
 * Parses a command in stages. splitWords cuts the text into words, parseStringCommand reads the
 * verb and the device, and takeKeyword then moves a Cursor over the rest, filling the
 * StringCommand one keyword at a time. Rules that depend on several keywords are checked after
 * that loop. Times stay text in the command because their meaning depends on the time format;
 * parseTimeValue converts them once a format is given.
 */
#include "platform/mci/strcommand.h"

#include <cctype>
#include <cstdint>
#include <string_view>

#include "platform/mci/device.h"

namespace rd::mci {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Refers to the caller's words without copying them, so the list must outlive the cursor and stay
// unchanged.
struct Cursor {
  const std::vector<std::string>& words;
  std::size_t at = 2;  // after the verb and the device

  bool done() const { return at >= words.size(); }
  // The bounds check makes a phrase that runs past the last word a plain mismatch.
  bool is(std::size_t ahead, std::string_view word) const {
    return at + ahead < words.size() && equalsNoCase(words[at + ahead], word);
  }
  // Takes the phrase when the next words are exactly it.
  bool take(const std::string_view* phrase, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      if (!is(i, phrase[i])) return false;
    // Moves only after the whole phrase matched, so a failed attempt leaves the cursor in place
    // for the next alternative.
    at += n;
    return true;
  }
  bool take(std::initializer_list<std::string_view> phrase) { return take(phrase.begin(), phrase.size()); }
  std::optional<std::string> value() {
    if (done()) return std::nullopt;
    // Takes the next word whatever it is: in "play cdaudio from to 5" the start becomes "to", and
    // "5" is then an unknown keyword.
    return words[at++];
  }
};

std::optional<StringVerb> verbOf(std::string_view word) {
  static const std::pair<std::string_view, StringVerb> verbs[] = {
      {"open", StringVerb::Open}, {"close", StringVerb::Close},   {"play", StringVerb::Play},
      {"stop", StringVerb::Stop}, {"status", StringVerb::Status}, {"set", StringVerb::Set},
      {"info", StringVerb::Info}};
  for (auto& [name, verb] : verbs)
    if (equalsNoCase(word, name)) return verb;
  return std::nullopt;
}

// One keyword of `verb` at the cursor; 0, or the error that stops the parse.
MCIERROR takeKeyword(Cursor& c, StringCommand& cmd) {
  // A second value for a filled slot is an error even when it equals the first, as in "from 1 from
  // 1".
  auto setOnce = [](auto& slot, auto v) -> MCIERROR {
    if (slot) return MCIERR_FLAGS_NOT_COMPATIBLE;
    slot = v;
    return 0;
  };
  // "wait" and "notify" go with every verb and may be repeated, so they are tried before the
  // verb's own keywords.
  if (c.take({"wait"})) {
    cmd.wait = true;
    return 0;
  }
  if (c.take({"notify"})) {
    cmd.notify = true;
    return 0;
  }
  switch (cmd.verb) {
    case StringVerb::Open:
      if (c.take({"shareable"})) return 0;  // one instance either way
      if (c.take({"alias"})) {
        auto v = c.value();
        if (!v) return MCIERR_MISSING_PARAMETER;
        cmd.alias = *v;
        return 0;
      }
      break;
    case StringVerb::Play:
      if (c.take({"from"})) {
        auto v = c.value();
        return v ? setOnce(cmd.from, *v) : MCIERR_MISSING_PARAMETER;
      }
      if (c.take({"to"})) {
        auto v = c.value();
        return v ? setOnce(cmd.to, *v) : MCIERR_MISSING_PARAMETER;
      }
      break;
    case StringVerb::Status: {
      if (c.take({"track"})) {
        auto v = c.value();
        return v ? setOnce(cmd.track, *v) : MCIERR_MISSING_PARAMETER;
      }
      struct Item {
        std::string_view words[3];
        std::size_t count;
        DWORD item;
      };
      // The count says how many of the three words belong to the phrase. "type" stands alone, so
      // "type track 2" is read as the item followed by the keyword "track" with its value 2.
      static const Item items[] = {{{"media", "present"}, 2, MCI_STATUS_MEDIA_PRESENT},
                                   {{"number", "of", "tracks"}, 3, MCI_STATUS_NUMBER_OF_TRACKS},
                                   {{"current", "track"}, 2, MCI_STATUS_CURRENT_TRACK},
                                   {{"time", "format"}, 2, MCI_STATUS_TIME_FORMAT},
                                   {{"start", "position"}, 2, MCI_STATUS_POSITION},
                                   {{"position"}, 1, MCI_STATUS_POSITION},
                                   {{"length"}, 1, MCI_STATUS_LENGTH},
                                   {{"mode"}, 1, MCI_STATUS_MODE},
                                   {{"ready"}, 1, MCI_STATUS_READY},
                                   {{"type"}, 1, MCI_CDA_STATUS_TYPE_TRACK}};
      for (const Item& it : items) {
        if (!c.take(it.words, it.count)) continue;
        // "start position" and "position" share one item code; this flag is what tells them apart.
        if (it.words[0] == "start") cmd.startPosition = true;
        return setOnce(cmd.item, it.item);
      }
      break;
    }
    case StringVerb::Set:
      if (c.take({"time", "format"})) {
        auto v = c.value();
        if (!v) return MCIERR_MISSING_PARAMETER;
        DWORD f = 0;
        if (equalsNoCase(*v, "msf"))
          f = MCI_FORMAT_MSF;
        else if (equalsNoCase(*v, "tmsf"))
          f = MCI_FORMAT_TMSF;
        else if (equalsNoCase(*v, "milliseconds") || equalsNoCase(*v, "ms"))
          f = MCI_FORMAT_MILLISECONDS;
        else
          return MCIERR_BAD_TIME_FORMAT;
        return setOnce(cmd.timeFormat, f);
      }
      if (c.take({"door"})) {
        // Separates a missing word ("set cdaudio door") from an unknown one ("door ajar"), which
        // get different errors.
        if (c.done()) return MCIERR_MISSING_PARAMETER;
        if (c.take({"open"})) return setOnce(cmd.doorOpen, true);
        if (c.take({"closed"})) return setOnce(cmd.doorOpen, false);
        return MCIERR_UNRECOGNIZED_KEYWORD;
      }
      break;
    case StringVerb::Info:
      if (c.take({"identity"})) return setOnce(cmd.info, std::string("identity"));
      if (c.take({"product"})) return setOnce(cmd.info, std::string("product"));
      break;
    case StringVerb::Close:
    case StringVerb::Stop:
      break;
  }
  // Close and stop have no keywords of their own, so anything but "wait" or "notify" ends here for
  // them.
  return MCIERR_UNRECOGNIZED_KEYWORD;
}

}  // namespace

// A quote counts only at the start of a word: a"b c" gives the two words a"b and c". On an error
// the list may already hold the words before it.
MCIERROR splitWords(const char* text, std::vector<std::string>& words) {
  words.clear();
  if (!text) return MCIERR_MISSING_COMMAND_STRING;
  const char* p = text;
  while (true) {
    while (*p && isBlank(*p)) ++p;
    if (!*p) break;
    std::string word;
    if (*p == '"') {
      const char* close = p + 1;
      while (*close && *close != '"') ++close;
      if (!*close) return MCIERR_NO_CLOSING_QUOTE;
      word.assign(p + 1, close);
      p = close + 1;
      // A closing quote must be followed by a blank or the end of the text.
      if (*p && !isBlank(*p)) return MCIERR_EXTRA_CHARACTERS;
    } else {
      while (*p && !isBlank(*p)) word += *p++;
    }
    // A pair of quotes with nothing inside is kept as an empty word; as the device name it is
    // refused later.
    words.push_back(std::move(word));
  }
  return words.empty() ? MCIERR_MISSING_COMMAND_STRING : 0;
}

ParsedString parseStringCommand(const std::vector<std::string>& words) {
  ParsedString out;
  // The result keeps whatever was parsed before the error, so the error has to be looked at before
  // the command.
  auto fail = [&out](MCIERROR e) {
    out.error = e;
    return out;
  };
  if (words.empty()) return fail(MCIERR_MISSING_COMMAND_STRING);
  auto verb = verbOf(words[0]);
  if (!verb) return fail(MCIERR_UNRECOGNIZED_COMMAND);
  if (words.size() < 2 || words[1].empty()) return fail(MCIERR_MISSING_DEVICE_NAME);
  StringCommand& cmd = out.command;
  cmd.verb = *verb;
  cmd.device = words[1];
  Cursor c{words};
  while (!c.done())
    if (MCIERROR e = takeKeyword(c, cmd)) return fail(e);

  // Keywords come in any order, so what is missing is known only now: "type" may stand before or
  // after "track 2".
  switch (cmd.verb) {
    case StringVerb::Status:
      if (!cmd.item || (*cmd.item == MCI_CDA_STATUS_TYPE_TRACK && !cmd.track))
        return fail(MCIERR_MISSING_PARAMETER);
      break;
    case StringVerb::Set:
      if (!cmd.timeFormat && !cmd.doorOpen) return fail(MCIERR_MISSING_PARAMETER);
      if (cmd.timeFormat && cmd.doorOpen) return fail(MCIERR_FLAGS_NOT_COMPATIBLE);
      break;
    case StringVerb::Info:
      if (!cmd.info) return fail(MCIERR_MISSING_PARAMETER);
      break;
    default:
      break;
  }
  return out;
}

// Ten digits at most keep the sum far inside 64 bits, so the range test after the loop is exact:
// 4294967295 passes, 4294967296 does not. On failure value is left as it was.
MCIERROR parseNumber(const std::string& text, DWORD& value) {
  if (text.empty() || text.size() > 10) return kErrBadInteger;
  std::uint64_t v = 0;
  for (char ch : text) {
    // The cast is needed because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(ch))) return kErrBadInteger;
    v = v * 10 + static_cast<unsigned>(ch - '0');
  }
  if (v > 0xFFFFFFFFu) return kErrBadInteger;
  value = static_cast<DWORD>(v);
  return 0;
}

MCIERROR parseTimeValue(const std::string& text, DWORD format, DWORD& value) {
  if (format == MCI_FORMAT_MILLISECONDS) return parseNumber(text, value);
  const std::size_t maxFields = format == MCI_FORMAT_TMSF ? 4 : 3;
  // Fields left out at the end stay 0: "2:30" as MSF is 2 minutes, 30 seconds and 0 frames, and
  // "3" as TMSF is the start of track 3.
  DWORD fields[4] = {0, 0, 0, 0};
  std::size_t count = 0, start = 0;
  while (true) {
    std::size_t colon = text.find(':', start);
    std::string piece = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // Tested before the write, which keeps the index inside the array: "1:2:3:4" as MSF stops at
    // its fourth field.
    if (count == maxFields) return kErrBadInteger;
    // An empty piece, as in "1::2" or after a trailing colon, is refused here.
    if (MCIERROR e = parseNumber(piece, fields[count])) return e;
    // Each field is packed into one byte, and a larger one would lose its upper bits in the cast
    // below.
    if (fields[count] > 255) return MCIERR_OUTOFRANGE;
    ++count;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  auto b = [&](int i) { return static_cast<BYTE>(fields[i]); };
  value = format == MCI_FORMAT_TMSF ? MCI_MAKE_TMSF(b(0), b(1), b(2), b(3)) : MCI_MAKE_MSF(b(0), b(1), b(2));
  return 0;
}

}  // namespace rd::mci
