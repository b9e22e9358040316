// The TOC check: each line one that cdrdao writes and libcdio parses, in a TRACK where it
// must be, with positions that are times.
#include "platform/mci/drives/cdio/imagecheck.h"

#include <optional>
#include <vector>

namespace rd::mci::cdio {
namespace {

// libcdio reads a TOC line by line into a buffer of 512 bytes.
constexpr std::size_t kMaxTocLine = 500;

// The flag keeps a quoted "TRACK" from being taken for the keyword, and lets an empty string in
// quotes still count as a token.
struct Token {
  std::string text;
  bool quoted = false;
};

// Refuses the empty string too. The cap on length keeps later conversions in range: isLength()
// hands std::stoi two digits at most.
bool isDigits(std::string_view s, std::size_t maxLength) {
  if (s.empty() || s.size() > maxLength) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A length or position: "m:s:f" (s < 60, f < 75), or a number of samples.
bool isLength(const Token& t) {
  if (t.quoted) return false;
  std::string_view s = t.text;
  std::size_t first = s.find(':');
  if (first == std::string_view::npos) return isDigits(s, 9);
  std::size_t second = s.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  // "3:42:17" gives m "3", sec "42" and f "17" and passes; "3:61:00" fails on its seconds. In
  // "1:2:3:4" the last part is "3:4", which isDigits() refuses for its colon.
  std::string_view m = s.substr(0, first), sec = s.substr(first + 1, second - first - 1), f = s.substr(second + 1);
  if (!isDigits(m, 3) || !isDigits(sec, 2) || !isDigits(f, 2)) return false;
  return std::stoi(std::string(sec)) < 60 && std::stoi(std::string(f)) < 75;
}

bool isOneOf(const Token& t, std::initializer_list<const char*> words) {
  if (t.quoted) return false;
  for (const char* w : words)
    if (t.text == w) return true;
  return false;
}

// A length of nothing: "0", "00:00:00".
bool isZero(const Token& t) { return t.text.find_first_not_of("0:") == std::string::npos; }

// The modes libcdio 2.1 keeps no sector size for: it divides by zero where it measures
// such a track by its file (a FILE of length 0, the last track without a length, the
// DATAFILE after it without a start).
bool isUnmeasured(const Token& mode) { return isOneOf(mode, {"MODE2", "MODE2_FORM1", "MODE2_FORM2"}); }

// Serves one text: line number, track and brace depth carry over from line to line and are not
// reset, so each text needs a new checker. check() stops at the first problem and returns its
// words, or an empty string when there is none.
class TocChecker {
 public:
  std::string check(std::string_view text) {
    for (char c : text) {
      auto u = static_cast<unsigned char>(c);
      // The comparison needs the unsigned value: where char is signed, a byte such as 0xE9 is
      // negative and would pass for a control character. Bytes from 0x80 up are accepted, so names
      // may hold non-ASCII letters.
      if (u < 0x20 && c != '\n' && c != '\r' && c != '\t') return "it holds control characters (a binary file?)";
    }
    std::size_t at = 0;
    while (at < text.size()) {
      ++line_;
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(at, end - at);
      at = end + 1;
      if (line.size() > kMaxTocLine) return where("the line is too long");
      if (std::string problem = checkLine(line); !problem.empty()) return where(problem);
    }
    // What follows shows only at the end of the text. A track's missing data is otherwise noticed
    // when the next TRACK line comes, and the last track has none after it.
    if (cdTextDepth_ > 0) return "a CD_TEXT block is not closed";
    if (tracks_ == 0) return "it has no TRACK";
    if (!trackHasData_) return "track " + std::to_string(tracks_) + " names no FILE, AUDIOFILE or DATAFILE";
    // mode_ is empty except for the modes isUnmeasured() names, so tracks of other modes pass here
    // without a length.
    if (!mode_.empty() && !measured_)
      return "the last track, of mode " + mode_ + ", has no FILE with a length, which libcdio needs for that mode";
    return {};
  }

  std::vector<std::string> files;  // as the FILE lines name them, in order

 private:
  std::string where(const std::string& problem) const { return "line " + std::to_string(line_) + ": " + problem; }

  // Words and "quoted strings"; "//" starts a comment.
  std::optional<std::vector<Token>> split(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        // Carriage returns count as blanks, so lines ending in "\r\n" split like those ending in
        // "\n".
        ++i;
      } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
        // Seen only where a token would start: "//" inside quotes or in the middle of a word stays
        // part of that token.
        break;
      } else if (c == '"') {
        std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        tokens.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
        i = close + 1;
      } else {
        // A quotation mark ends a word as a blank does, so a name directly after a word becomes a
        // token of its own.
        std::size_t end = line.find_first_of(" \t\r\"", i);
        if (end == std::string_view::npos) end = line.size();
        tokens.push_back({std::string(line.substr(i, end - i)), false});
        i = end;
      }
    }
    return tokens;
  }

  std::string checkLine(std::string_view line) {
    auto split_ = split(line);
    if (!split_) return "a quotation mark is not closed";
    std::vector<Token>& t = *split_;
    if (t.empty()) return {};
    // Comes before the keyword checks: lines inside an open block hold words that are not TOC
    // statements, and only their braces matter. It also lets a block stand before the first TRACK.
    if (cdTextDepth_ > 0 || (isOneOf(t[0], {"CD_TEXT"}))) return cdText(t);
    // A quoted first token gives an empty word, which matches no keyword, so the line ends in one
    // of the refusals below.
    const std::string& word = t[0].quoted ? std::string() : t[0].text;
    std::size_t n = t.size();
    if (word == "TRACK") {
      if (!trackHasData_ && tracks_ > 0)
        return "track " + std::to_string(tracks_) + " names no FILE, AUDIOFILE or DATAFILE";
      if (n < 2 || !isOneOf(t[1], {"AUDIO", "MODE0", "MODE1", "MODE1_RAW", "MODE2", "MODE2_FORM1", "MODE2_FORM2",
                                   "MODE2_FORM_MIX", "MODE2_RAW"}))
        return "TRACK without a mode (AUDIO, MODE1, MODE1_RAW, MODE2...)";
      if (n > 3 || (n == 3 && !isOneOf(t[2], {"RW", "RW_RAW"}))) return "TRACK with more than a mode and a subchannel";
      // Counted before the comparison, so the first track over the limit is the one refused.
      if (++tracks_ > kMaxTracks) return "more than 99 tracks";
      trackHasData_ = false;
      // Must run before mode_ is overwritten: dataFile() needs the mode of the track before to
      // judge a DATAFILE without a start.
      previousMode_ = mode_;
      mode_ = isUnmeasured(t[1]) ? t[1].text : std::string();
      measured_ = false;
      return {};
    }
    if (tracks_ == 0) {
      if (isOneOf(t[0], {"CD_DA", "CD_ROM", "CD_ROM_XA", "CD_I"}) && n == 1) return {};
      if (word == "CATALOG" && n == 2 && t[1].quoted && isDigits(t[1].text, 13) && t[1].text.size() == 13) return {};
      return "\"" + t[0].text + "\" before the first TRACK";
    }
    if ((word == "COPY" || word == "PRE_EMPHASIS" || word == "TWO_CHANNEL_AUDIO" || word == "FOUR_CHANNEL_AUDIO") &&
        n == 1)
      return {};
    if (word == "NO" && n == 2 && isOneOf(t[1], {"COPY", "PRE_EMPHASIS"})) return {};
    if (word == "ISRC" && n == 2 && t[1].quoted && t[1].text.size() == 12) return {};
    if ((word == "SILENCE" || word == "PREGAP" || word == "INDEX") && n == 2 && isLength(t[1])) return {};
    if (word == "START" && (n == 1 || (n == 2 && isLength(t[1])))) return {};
    // The length is the last token: the second of two or the third of three.
    if (word == "ZERO" && n >= 2 && n <= 3 && isLength(t[n - 1])) return {};
    if (word == "FILE" || word == "AUDIOFILE" || word == "DATAFILE") return dataFile(t, word == "DATAFILE");
    return "\"" + t[0].text + "\" is not a word of a TOC file here";
  }

  // FILE "name" [#offset] start [length]; DATAFILE "name" [#offset] [length].
  std::string dataFile(const std::vector<Token>& t, bool data) {
    if (t.size() < 2 || !t[1].quoted || t[1].text.empty()) return t[0].text + " without a file name in quotes";
    // Noted before the positions are checked, so a line refused further down still leaves its name
    // in the list.
    files.push_back(t[1].text);
    std::size_t i = 2;
    if (i < t.size() && !t[i].quoted && t[i].text.size() > 1 && t[i].text[0] == '#') {
      if (!isDigits(std::string_view(t[i].text).substr(1), 12)) return "a byte offset that is no number";
      ++i;
    }
    std::size_t lengths = t.size() - i;
    // FILE and AUDIOFILE need a start and may add a length; DATAFILE takes one position at most.
    // FILE "a.wav" #44 0 3:42:17 moves i to 3 and leaves two.
    if (lengths > (data ? 1u : 2u) || (!data && lengths == 0)) return t[0].text + " with a wrong number of positions";
    for (std::size_t at = i; at < t.size(); ++at)
      if (!isLength(t[at])) return "\"" + t[at].text + "\" is no position or length (m:s:f)";
    if (data && lengths == 0 && !previousMode_.empty())
      return "DATAFILE without a start after a track of mode " + previousMode_ + ", whose end libcdio cannot find";
    // Two positions mean that the second is a length. One such line is enough for the whole track,
    // since measured_ stays set until the next TRACK.
    if (!data && lengths == 2 && !mode_.empty()) {
      if (isZero(t.back())) return t[0].text + " of length 0 in a track of mode " + mode_ + ", which libcdio cannot measure";
      measured_ = true;
    }
    trackHasData_ = true;
    return {};
  }

  // CD_TEXT { ... } over any number of lines: braces must pair.
  std::string cdText(const std::vector<Token>& t) {
    // Taken before the braces are counted, to tell the CD_TEXT line itself from lines inside its
    // block. "CD_TEXT {" leaves the depth at 1 and sends the following lines here; "CD_TEXT { }"
    // is back at 0 but has three tokens, so it passes.
    bool opens = cdTextDepth_ == 0;
    for (const Token& token : t) {
      // Braces within quotes are part of a title or other text and do not count.
      if (token.quoted) continue;
      for (char c : token.text) {
        if (c == '{') ++cdTextDepth_;
        // The depth drops only for a closing brace, since && skips its right side for other
        // characters.
        if (c == '}' && --cdTextDepth_ < 0) return "a \"}\" without its \"{\"";
      }
    }
    if (opens && cdTextDepth_ == 0 && t.size() == 1) return "CD_TEXT without its block";
    return {};
  }

  // Raised before a line is checked, so messages count from 1.
  int line_ = 0;
  int tracks_ = 0;
  bool trackHasData_ = false;
  std::string mode_;          // the track's mode when it is one libcdio cannot measure
  std::string previousMode_;  // the same of the track before
  bool measured_ = false;     // the track has a FILE or AUDIOFILE of a length
  int cdTextDepth_ = 0;
};

}  // namespace

// The size is tested first, so an oversized file is refused without being scanned.
std::string checkTocText(std::string_view text) {
  if (text.size() > kMaxTocBytes) return "it is far too long for a TOC file";
  return TocChecker().check(text);
}

// The verdict is dropped: a text with a problem yields the names up to where the check stopped,
// and one with control characters yields none, as that scan precedes the lines.
std::vector<std::string> tocDataFiles(std::string_view text) {
  TocChecker checker;
  checker.check(text);
  return checker.files;
}

}  // namespace rd::mci::cdio
