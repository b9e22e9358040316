/*
 * Turns scenario words into discs and faults, and a disc into its table of contents.
 * parseDiscWords builds on parseLength, which builds on parseUnsigned; their bare nullopt becomes
 * a message naming the bad word. The first error ends a parse, and no half-built disc is handed
 * back. The finished disc goes through toc() once, so that its total length is checked with the
 * same layout the drive will use.
 */
#include "platform/mci/drives/sim/simdisc.h"

#include <charconv>

#include "platform/mci/timefmt.h"

namespace rd::mci {
namespace {

// The last address a packed MSF value can hold.
constexpr Frame kLastFrame = msfToFrames(255, 59, 74);

// The whole text must be digits: a sign, a blank or a trailing letter gives nullopt, as does a
// number too big for unsigned. Leading zeros count towards maxDigits, so "007" passes with a limit
// of 3 and "0007" does not.
std::optional<unsigned> parseUnsigned(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  unsigned v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

// Starts are running sums from the lead-in: lengths 4:10:30 and 3:00:00 put track 2 at 4:12:30 and
// the lead-out at 7:12:30.
TableOfContents SimDisc::toc() const {
  TableOfContents toc;
  Frame at = kLeadInFrames;
  int n = 1;
  for (const SimTrack& t : tracks) {
    toc.tracks.push_back(Track{n++, at, t.audio});
    at += t.length;
  }
  toc.leadOut = at;
  return toc;
}

SimDisc SimDisc::demo() {
  static const Frame lengths[] = {msfToFrames(3, 42, 17), msfToFrames(4, 5, 60),  msfToFrames(2, 58, 3),
                                  msfToFrames(5, 12, 44), msfToFrames(3, 21, 9),  msfToFrames(4, 47, 31),
                                  msfToFrames(3, 3, 72),  msfToFrames(6, 15, 20), msfToFrames(2, 36, 48),
                                  msfToFrames(4, 29, 11), msfToFrames(3, 55, 66), msfToFrames(7, 8, 35)};
  SimDisc disc;
  for (Frame f : lengths) disc.tracks.push_back({f, true});
  return disc;
}

// Needs exactly two colons. "4:10:30" gives (4 * 60 + 10) * 75 + 30 = 18780 frames. "0:00:00" is a
// valid length here; parseDiscWords refuses it for a track.
std::optional<Frame> parseLength(std::string_view text) {
  std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
    return std::nullopt;
  auto m = parseUnsigned(text.substr(0, first), 2);
  auto s = parseUnsigned(text.substr(first + 1, second - first - 1), 2);
  auto f = parseUnsigned(text.substr(second + 1), 2);
  if (!m || !s || !f || *s >= 60 || *f >= kFramesPerSecond) return std::nullopt;
  return msfToFrames(*m, *s, *f);
}

Parsed<DiscSetting> parseDiscWords(const std::vector<std::string>& words) {
  using Result = Parsed<DiscSetting>;
  if (words.empty()) return Result::fail("a disc needs track lengths, 'data ...', 'tracks N' or 'none'");
  if (words[0] == "none") {
    if (words.size() > 1) return Result::fail("nothing may follow 'none'");
    // A success whose inner disc is absent, so a caller testing the result does not take an empty
    // drive for a parse error.
    return {DiscSetting{}, {}};
  }
  SimDisc disc;
  if (words[0] == "tracks") {
    if (words.size() != 2) return Result::fail("'tracks' takes one count");
    auto n = parseUnsigned(words[1], 3);
    if (!n || *n < 1 || *n > kMaxTracks)
      return Result::fail("track count '" + words[1] + "' is not a number from 1 to 99");
    disc.tracks.assign(*n, SimTrack{msfToFrames(3, 0, 0), true});
  } else {
    std::size_t i = 0;
    bool dataFirst = words[0] == "data";
    if (dataFirst) ++i;
    if (i == words.size()) return Result::fail("'data' needs at least one track length");
    for (; i < words.size(); ++i) {
      auto length = parseLength(words[i]);
      if (!length) return Result::fail("track length '" + words[i] + "' is not m:s:f");
      if (*length == 0) return Result::fail("track length '" + words[i] + "' is empty");
      disc.tracks.push_back({*length, true});
    }
    // The checks above guarantee at least one track by now, so front() exists.
    if (dataFirst) disc.tracks.front().audio = false;
    if (disc.tracks.size() > kMaxTracks) return Result::fail("a disc holds at most 99 tracks");
  }
  // The lead-out is one past the last frame, hence the + 1. With the lead-in counted, "tracks 85"
  // ends at 255:02:00 and passes; "tracks 86" would end at 258:02:00 and fails.
  if (disc.toc().leadOut > kLastFrame + 1) return Result::fail("the disc is longer than 255:59:74");
  return {DiscSetting{std::move(disc)}, {}};
}

// The match is exact, case included.
bool isFaultName(std::string_view name) {
  static const std::string_view names[] = {"open",       "set-msf",          "set-tmsf",   "media-present",
                                           "track-type", "number-of-tracks", "position",   "length",
                                           "play",       "door-open",        "door-close", "close",
                                           "stop",       "identity"};
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

Parsed<InjectedFault> parseFaultWords(const std::vector<std::string>& words) {
  using Result = Parsed<InjectedFault>;
  if (words.empty()) return Result::fail("'fail' needs the command that fails");
  InjectedFault fault;
  fault.command = words[0];
  if (!isFaultName(fault.command))
    return Result::fail("'" + fault.command + "' is not a command that can fail");
  std::size_t i = 1;
  // The code is optional, so "once" must be ruled out before the word is read as a number: "play
  // once" keeps the default error.
  if (i < words.size() && words[i] != "once") {
    auto e = parseUnsigned(words[i], 10);
    if (!e || words[i].size() > 10)
      return Result::fail("error code '" + words[i] + "' is not a decimal number");
    // Zero is accepted too; SimDrive::setFault takes it as removing the fault.
    fault.error = *e;
    ++i;
  }
  if (i < words.size() && words[i] == "once") {
    fault.once = true;
    ++i;
  }
  if (i < words.size()) return Result::fail("unexpected '" + words[i] + "' after the fault");
  return {fault, {}};
}

}  // namespace rd::mci
