// The simulated drive, and the scenario's words for it (disc, faults, the drive lines) with
// the state a transcript shows of it.
#include "fixture.h"
#include "platform/mci/timefmt.h"
#include "scenario/drivelines.h"

using namespace rd::mci;
using scenario::parseDiscWords;
using scenario::parseFaultWords;

// Frames run at 75 to the second, and track 1 starts after a two-second lead of 150. So 4:10:30 is
// 250 * 75 + 30 = 18780 frames, which puts track 2 at 150 + 18780 = 18930, and another 3:00:00
// (13500 frames) puts the lead-out at 32430.
TEST(SimDiscWords, GoodDiscs) {
  struct Case {
    std::vector<std::string> words;
    std::vector<Frame> starts;
    Frame leadOut;
    bool firstAudio;
  } cases[] = {
      {{"4:10:30", "3:00:00"}, {150, 18930}, 32430, true},
      {{"data", "4:10:30", "3:00:00"}, {150, 18930}, 32430, false},
      {{"tracks", "3"}, {150, 13650, 27150}, 40650, true},
      {{"0:4:5"}, {150}, 150 + 305, true},  // single digits are fine
      {{"79:59:74"}, {150}, 150 + msfToFrames(79, 59, 74), true},
  };
  for (const Case& c : cases) {
    auto parsed = parseDiscWords(c.words);
    ASSERT_TRUE(parsed) << parsed.error;
    ASSERT_TRUE(parsed.value->disc);
    TableOfContents toc = parsed.value->disc->toc();
    ASSERT_EQ(toc.count(), static_cast<int>(c.starts.size()));
    for (int n = 1; n <= toc.count(); ++n) {
      EXPECT_EQ(toc.track(n)->start, c.starts[static_cast<std::size_t>(n - 1)]);
      // Only track 1 can be data in these cases; the later tracks must be audio whatever the first
      // word was.
      EXPECT_EQ(toc.track(n)->audio, n > 1 || c.firstAudio);
    }
    EXPECT_EQ(toc.leadOut, c.leadOut);
  }
  // "none" parses successfully but yields no disc, so success of the parse and presence of a disc
  // have to be tested separately.
  auto none = parseDiscWords({"none"});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none.value->disc);
  // As many 3-minute tracks as MSF can address: 85 make 255:02:00.
  EXPECT_EQ(parseDiscWords({"tracks", "85"}).value->disc->tracks.size(), 85u);
  // 86 tracks would end at 258:02:00, past the last address 255:59:74, although the count itself
  // is still under the limit of 99.
  EXPECT_FALSE(parseDiscWords({"tracks", "86"}));
}

TEST(SimDiscWords, BadDiscsSayWhy) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{}, "a disc needs"},
      {{"4:10"}, "'4:10' is not m:s:f"},
      {{"4:10:30:00"}, "is not m:s:f"},
      {{"4:60:00"}, "'4:60:00' is not m:s:f"},
      {{"4:00:75"}, "is not m:s:f"},
      {{"4:1x:00"}, "is not m:s:f"},
      {{"-1:00:00"}, "is not m:s:f"},
      {{"0:00:00"}, "is empty"},
      {{"data"}, "at least one track"},
      {{"tracks"}, "one count"},
      {{"tracks", "0"}, "from 1 to 99"},
      {{"tracks", "100"}, "from 1 to 99"},
      {{"tracks", "x"}, "from 1 to 99"},
      {{"tracks", "3", "4"}, "one count"},
      {{"none", "4:00:00"}, "nothing may follow"},
      {{"99:00:00", "99:00:00", "99:00:00"}, "longer than 255:59:74"},
  };
  for (const Case& c : cases) {
    auto parsed = parseDiscWords(c.words);
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
  }
  // One hundred one-minute tracks end at 100:02:00, well within the length limit, so it is the
  // count that gets them refused.
  std::vector<std::string> many(100, "1:00:00");
  EXPECT_NE(parseDiscWords(many).error.find("at most 99"), std::string::npos);
}

// A fault is the command's name, then optionally a decimal error, then optionally "once". Without
// a number the error is MCIERR_HARDWARE, and without "once" the fault stays in force.
TEST(SimDiscWords, Faults) {
  struct Good {
    std::vector<std::string> words;
    std::string command;
    MCIERROR error;
    bool once;
  } good[] = {
      {{"play"}, "play", MCIERR_HARDWARE, false},
      {{"door-open", "263"}, "door-open", 263, false},
      {{"identity", "once"}, "identity", MCIERR_HARDWARE, true},
      {{"set-tmsf", "300", "once"}, "set-tmsf", 300, true},
  };
  for (const Good& g : good) {
    auto parsed = parseFaultWords(g.words);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.value->command, g.command);
    EXPECT_EQ(parsed.value->error, g.error);
    EXPECT_EQ(parsed.value->once, g.once);
  }
  // The order of the words is fixed: once "once" is read, a number after it is unexpected.
  // 99999999999 is all digits but exceeds 4294967295, the largest value a 32-bit MCIERROR can
  // hold.
  struct Bad {
    std::vector<std::string> words;
    const char* message;
  } bad[] = {
      {{}, "needs the command"},
      {{"eject"}, "'eject' is not a command"},
      {{"play", "x"}, "not a decimal"},
      {{"play", "99999999999"}, "not a decimal"},
      {{"play", "262", "twice"}, "unexpected 'twice'"},
      {{"play", "once", "262"}, "unexpected '262'"},
  };
  for (const Bad& b : bad) {
    auto parsed = parseFaultWords(b.words);
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.error.find(b.message), std::string::npos) << parsed.error;
  }
}

TEST(SimDiscWords, DemoDiscIsTwelveDifferentTracks) {
  SimDisc demo = SimDisc::demo();
  ASSERT_EQ(demo.tracks.size(), 12u);
  for (std::size_t i = 0; i < demo.tracks.size(); ++i) {
    EXPECT_TRUE(demo.tracks[i].audio);
    EXPECT_GE(demo.tracks[i].length, msfToFrames(2, 0, 0));
    EXPECT_LE(demo.tracks[i].length, msfToFrames(8, 0, 0));
    // Each track is compared with those before it, so every pair is met once and no two tracks may
    // share a length.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(demo.tracks[i].length, demo.tracks[j].length);
  }
}

// The lines run in order on one drive, so each expected state builds on the lines before it.
// Closing the door gives "stopped" and not "empty" because the disc from the second line is still
// inside. Adding, removing or moving a case can change what the later ones and the checks after
// the loop see.
TEST_F(MciTest, DriveLinesAndDescribe) {
  struct Case {
    std::vector<std::string> line;
    const char* state;  // nullptr: the line is refused
  } cases[] = {
      {{"nodisc"}, "empty"},
      {{"disc", "4:10:30", "3:00:00"}, "stopped"},
      {{"door", "open"}, "door-open"},
      {{"drive-door", "close"}, "stopped"},
      {{"drive-disc", "none"}, "empty"},
      {{"drive-disc", "tracks", "2"}, "stopped"},
      {{"fail", "play", "once"}, "stopped"},
      {{"identity", "12345"}, "stopped"},
      {{"disc", "4:10"}, nullptr},
      {{"door", "ajar"}, nullptr},
      {{"drive-door"}, nullptr},
      {{"nodisc", "now"}, nullptr},
      {{"identity"}, nullptr},
      {{"identity", "a", "b"}, nullptr},
      {{"fail", "eject"}, nullptr},
      {{"start"}, nullptr},
  };
  for (const Case& c : cases) {
    // The line gets both layers, the simulated drive and the fault wrapper around it. An empty
    // result means that the line was accepted.
    auto error = scenario::applyDriveLine({*drive, *faults}, c.line);
    EXPECT_EQ(!error, c.state != nullptr) << c.line[0] << ": " << error.value_or("");
    if (c.state) {
      EXPECT_EQ(describe(), c.state) << c.line[0];
    }
    if (error) {
      EXPECT_FALSE(error->empty());
    }
  }
  EXPECT_TRUE(scenario::isDriveLine("drive-disc"));
  EXPECT_FALSE(scenario::isDriveLine("nodrive"));
  // The identity set by the accepted line must survive the two malformed identity lines that came
  // after it.
  EXPECT_EQ(send("info cdaudio identity"), "12345");
  EXPECT_EQ(mciSendStringA("play cdaudio", nullptr, 0, nullptr), MCIERR_HARDWARE);  // the `fail ... once`
}

TEST_F(MciTest, PlayEndTimeForEndtrack) {
  EXPECT_FALSE(drive->playEndTime());
  // Starting at 500 and not at 0 tells an end time on the clock (1514) from one counted from the
  // start of the play (1014).
  advance(500);
  MCIDEVICEID id = open();
  // 76 frames: 1013.3 ms, so the end comes at 1014 ms after the start.
  ASSERT_EQ(play(id, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(0, 3, 1)), 0u);
  EXPECT_EQ(drive->playEndTime(), 500 + 1014);
  // The play was given in disc time, but the state is shown as track and time within it: 0:02:00
  // is where track 1 begins, so 0:03:01 becomes 1:00:01:01.
  EXPECT_EQ(describe(), "playing 1:00:00:00 1:00:01:01");
  toEndOfPlay();
  EXPECT_EQ(clock->now(), 1514);
  // Once the end is reached there is no end time any more, just as before the play.
  EXPECT_FALSE(drive->playEndTime());
  EXPECT_EQ(notifications(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
}

// A play to the lead-out shows its end in the last track, at that track's length.
TEST_F(MciTest, DescribeAPlayToTheLeadOut) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
  // Track 12 starts at 33:02:00 and lasts 3:00:00, so this end is the lead-out at 36:02:00. No
  // track 13 exists whose start could name that position, unlike an end between two tracks, which
  // is shown as the start of the later one.
  ASSERT_EQ(play(id, MCI_MAKE_TMSF(11, 0, 0, 0), MCI_MAKE_TMSF(12, 3, 0, 0)), 0u);
  EXPECT_EQ(describe(), "playing 11:00:00:00 12:03:00:00");
}
