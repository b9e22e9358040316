// Packing of MSF and TMSF values, the arithmetic the player does on them, and the
// device's conversions between frames and each time format.
#include "platform/mci/timefmt.h"

#include <gtest/gtest.h>

#include "fixture.h"

using namespace rd::mci;

TEST(TimePacking, FieldsSitInTheirBytes) {
  EXPECT_EQ(MCI_MAKE_MSF(4, 10, 30), 0x001E0A04u);
  EXPECT_EQ(MCI_MAKE_TMSF(12, 4, 9, 29), 0x1D09040Cu);
  DWORD msf = MCI_MAKE_MSF(59, 59, 74);
  EXPECT_EQ(MCI_MSF_MINUTE(msf), 59);
  EXPECT_EQ(MCI_MSF_SECOND(msf), 59);
  EXPECT_EQ(MCI_MSF_FRAME(msf), 74);
  DWORD tmsf = MCI_MAKE_TMSF(99, 255, 1, 2);
  EXPECT_EQ(MCI_TMSF_TRACK(tmsf), 99);
  EXPECT_EQ(MCI_TMSF_MINUTE(tmsf), 255);
  EXPECT_EQ(MCI_TMSF_SECOND(tmsf), 1);
  EXPECT_EQ(MCI_TMSF_FRAME(tmsf), 2);
  EXPECT_EQ(packMsf(msfToFrames(4, 10, 30)), MCI_MAKE_MSF(4, 10, 30));
  EXPECT_EQ(packTmsf(3, msfToFrames(0, 1, 74)), MCI_MAKE_TMSF(3, 0, 1, 74));
}

// The player ends the last track one second and one frame before its length, borrowing
// across fields; frames and packed MSF must agree on where that is.
TEST(TimePacking, EndBeforeLengthBorrows) {
  struct Case {
    Msf length, end;
  } cases[] = {
      {{4, 10, 30}, {4, 9, 29}}, {{3, 0, 0}, {2, 58, 74}}, {{1, 0, 0}, {0, 58, 74}},
      {{0, 1, 1}, {0, 0, 0}},    {{2, 1, 0}, {1, 59, 74}},  // borrows through both fields
  };
  for (const Case& c : cases) {
    Frame end = msfToFrames(c.length.minutes, c.length.seconds, c.length.frames) - 76;
    Msf got = framesToMsf(end);
    EXPECT_EQ(got.minutes, c.end.minutes);
    EXPECT_EQ(got.seconds, c.end.seconds);
    EXPECT_EQ(got.frames, c.end.frames);
  }
}

TEST(TimePacking, PositionsInEachFormat) {
  TableOfContents toc = SimDisc{{{msfToFrames(3, 0, 0), true}, {msfToFrames(4, 10, 30), true}}}.toc();
  const Frame inTrack2 = 150 + msfToFrames(3, 0, 0) + msfToFrames(0, 1, 5);  // 3:03:05
  struct Case {
    TimeFormat format;
    Frame frame;
    DWORD packed;
  } cases[] = {
      {TimeFormat::Msf, 150, MCI_MAKE_MSF(0, 2, 0)},
      {TimeFormat::Msf, inTrack2, MCI_MAKE_MSF(3, 3, 5)},
      {TimeFormat::Tmsf, 150, MCI_MAKE_TMSF(1, 0, 0, 0)},
      {TimeFormat::Tmsf, inTrack2, MCI_MAKE_TMSF(2, 0, 1, 5)},
      {TimeFormat::Milliseconds, 150, 2000},
      {TimeFormat::Milliseconds, 151, 2013},  // 2013.3 ms, and back to the same frame
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodePosition(c.format, c.frame, toc), c.packed) << c.frame;
    EXPECT_EQ(decodePosition(c.format, c.packed, toc), c.frame) << c.frame;
  }
  // The lead-out counts to the last track in TMSF: track 2 at its full length.
  EXPECT_EQ(encodePosition(TimeFormat::Tmsf, toc.leadOut, toc), MCI_MAKE_TMSF(2, 4, 10, 30));
  EXPECT_EQ(formatTmsf(MCI_MAKE_TMSF(12, 4, 9, 29)), "12:04:09:29");
  EXPECT_EQ(formatMsf(MCI_MAKE_MSF(0, 2, 0)), "0:02:00");
  EXPECT_EQ(replyValue(TimeFormat::Msf, MCI_MAKE_MSF(4, 9, 29)), "04:09:29");
}

TEST(TimePacking, RejectsFieldsOutOfRange) {
  TableOfContents toc = SimDisc{{{msfToFrames(3, 0, 0), true}}}.toc();
  EXPECT_FALSE(decodePosition(TimeFormat::Msf, MCI_MAKE_MSF(1, 60, 0), toc));
  EXPECT_FALSE(decodePosition(TimeFormat::Msf, MCI_MAKE_MSF(1, 0, 75), toc));
  EXPECT_FALSE(decodePosition(TimeFormat::Tmsf, MCI_MAKE_TMSF(0, 0, 0, 0), toc));
  EXPECT_FALSE(decodePosition(TimeFormat::Tmsf, MCI_MAKE_TMSF(2, 0, 0, 0), toc));
  EXPECT_FALSE(decodePosition(TimeFormat::Tmsf, MCI_MAKE_TMSF(1, 0, 60, 0), toc));
}

// On the device: a play to the borrowed end of a 3:00:00 track is accepted and lasts
// exactly (13500 - 76) frames, 178986.7 ms, so its end comes at 178987 ms.
TEST_F(MciTest, PlayToBorrowedEndLastsItsFrames) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
  ASSERT_EQ(play(id, MCI_MAKE_TMSF(12, 0, 0, 0), MCI_MAKE_TMSF(12, 2, 58, 74)), 0u);
  advance(178986);
  EXPECT_TRUE(notifications().empty());
  EXPECT_EQ(describe(), "playing 12:00:00:00 12:02:58:74");
  advance(1);
  EXPECT_EQ(notifications(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
  EXPECT_EQ(describe(), "stopped");
}
