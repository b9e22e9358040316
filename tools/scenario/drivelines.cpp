/*
 * Turns scenario lines about the CD drive, already split into words, into calls on a simulated
 * drive and on the fault layer around it. applyDriveLine picks a branch by the first word and
 * hands the rest to parseDiscWords or parseFaultWords, which answer with a value or an error text
 * and touch no drive. The drive is changed only once its line has parsed, so a refused line leaves
 * it as it was. describeDrive goes the other way and puts the drive's state into words.
 */
#include "drivelines.h"

#include <charconv>

#include "platform/mci/timefmt.h"

namespace scenario {
namespace {

using rd::mci::Frame;

constexpr std::size_t kMaxTracks = 99;
// The last address a packed MSF value can hold.
constexpr Frame kLastFrame = rd::mci::msfToFrames(255, 59, 74);

// from_chars takes no sign or leading blank here, and the test of end refuses trailing characters,
// so "7x" fails. A ten-digit text such as 4294967296 can pass the length check and still overflow
// a 32-bit unsigned; ec then makes it nullopt.
std::optional<unsigned> parseUnsigned(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  unsigned v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// "m:s:f" with seconds below 60 and frames below 75.
std::optional<Frame> parseLength(std::string_view text) {
  std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = text.find(':', first + 1);
  // In "4:10:30" the colons stand at 1 and 4, which gives the pieces "4", "10" and "30". A third
  // colon, as in "1:2:3:4", is refused here, and an empty piece, as in "4::30", fails in
  // parseUnsigned.
  if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
    return std::nullopt;
  auto m = parseUnsigned(text.substr(0, first), 2);
  auto s = parseUnsigned(text.substr(first + 1, second - first - 1), 2);
  auto f = parseUnsigned(text.substr(second + 1), 2);
  if (!m || !s || !f || *s >= 60 || *f >= rd::mci::kFramesPerSecond) return std::nullopt;
  return rd::mci::msfToFrames(*m, *s, *f);
}

}  // namespace

Parsed<DiscSetting> parseDiscWords(const std::vector<std::string>& words) {
  using Result = Parsed<DiscSetting>;
  if (words.empty()) return Result::fail("a disc needs track lengths, 'data ...', 'tracks N' or 'none'");
  if (words[0] == "none") {
    if (words.size() > 1) return Result::fail("nothing may follow 'none'");
    // The parse succeeded and asks for an empty drive: the value is there but its disc is nullopt.
    // After fail() the value itself is missing.
    return {DiscSetting{}, {}};
  }
  rd::mci::SimDisc disc;
  if (words[0] == "tracks") {
    if (words.size() != 2) return Result::fail("'tracks' takes one count");
    auto n = parseUnsigned(words[1], 3);
    if (!n || *n < 1 || *n > kMaxTracks)
      return Result::fail("track count '" + words[1] + "' is not a number from 1 to 99");
    disc.tracks.assign(*n, rd::mci::SimTrack{rd::mci::msfToFrames(3, 0, 0), true});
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
    // The loop adds every track as audio, and 'data' turns just the first into a data track.
    // front() exists because a lone 'data' was refused above.
    if (dataFirst) disc.tracks.front().audio = false;
    if (disc.tracks.size() > kMaxTracks) return Result::fail("a disc holds at most 99 tracks");
  }
  // leadOut is the address just after the last track, hence the + 1: a disc whose last frame is
  // 255:59:74 still passes. The 'tracks' form is held to this too: 86 tracks of three minutes come
  // to 258 minutes and are refused.
  if (disc.toc().leadOut > kLastFrame + 1) return Result::fail("the disc is longer than 255:59:74");
  return {DiscSetting{std::move(disc)}, {}};
}

Parsed<rd::mci::InjectedFault> parseFaultWords(const std::vector<std::string>& words) {
  using Result = Parsed<rd::mci::InjectedFault>;
  if (words.empty()) return Result::fail("'fail' needs the command that fails");
  rd::mci::InjectedFault fault;
  fault.command = words[0];
  if (!rd::mci::FaultDrive::isCommand(fault.command))
    return Result::fail("'" + fault.command + "' is not a command that can fail");
  std::size_t i = 1;
  // Both words after the command may be left out, but their order is fixed: after "once" a number
  // is no longer expected and ends in the error below.
  if (i < words.size() && words[i] != "once") {
    auto e = parseUnsigned(words[i], 10);
    if (!e || words[i].size() > 10)
      return Result::fail("error code '" + words[i] + "' is not a decimal number");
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

// A keyword added here needs its own branch in applyDriveLine, whose last part treats whatever is
// left as identity.
bool isDriveLine(std::string_view keyword) {
  static const std::string_view keywords[] = {"disc",     "nodisc",     "door",       "fail",
                                              "identity", "drive-door", "drive-disc", "image"};
  for (std::string_view k : keywords)
    if (k == keyword) return true;
  return false;
}

std::optional<std::string> applyDriveLine(DriveWorld world, const std::vector<std::string>& words) {
  if (words.empty() || !isDriveLine(words[0])) return std::string("not a line about the drive");
  const std::string& key = words[0];
  std::vector<std::string> rest(words.begin() + 1, words.end());

  if (key == "disc" || key == "drive-disc") {
    auto parsed = parseDiscWords(rest);
    if (!parsed) return parsed.error;
    world.drive.setDiscByHand(std::move(parsed.value->disc));
    return std::nullopt;
  }
  if (key == "nodisc") {
    if (!rest.empty()) return std::string("nothing may follow 'nodisc'");
    world.drive.setDiscByHand(std::nullopt);
    return std::nullopt;
  }
  if (key == "image") {
    if (!rest.empty()) return std::string("nothing may follow 'image'");
    world.drive.setImage(true);
    return std::nullopt;
  }
  if (key == "door" || key == "drive-door") {
    if (rest.size() != 1) return "'" + key + "' takes open or close";
    if (rest[0] == "open")
      world.drive.setDoorByHand(true);
    else if (rest[0] == "close" || rest[0] == "closed")
      world.drive.setDoorByHand(false);
    else
      return "'" + key + "' takes open or close, not '" + rest[0] + "'";
    return std::nullopt;
  }
  if (key == "fail") {
    auto parsed = parseFaultWords(rest);
    if (!parsed) return parsed.error;
    world.faults.setFault(*parsed.value);
    return std::nullopt;
  }
  // identity TEXT
  if (rest.size() != 1) return std::string("'identity' takes one text (in quotes when it has blanks)");
  world.faults.setIdentity(rest[0]);
  return std::nullopt;
}

std::string describeDrive(const rd::mci::SimDrive& drive) {
  // The order matters: an open door is reported whether or not a disc is in, and disc() must be
  // known to hold one before its toc() is read below.
  if (drive.doorOpen()) return "door-open";
  if (!drive.disc()) return "empty";
  auto play = drive.playRange();
  if (!play) return "stopped";
  rd::mci::TableOfContents toc = drive.disc()->toc();
  auto tmsf = [&toc](Frame f) {
    return rd::mci::formatTmsf(rd::mci::encodePosition(rd::mci::TimeFormat::Tmsf, f, toc));
  };
  return "playing " + tmsf(play->from) + " " + tmsf(play->to);
}

}  // namespace scenario
