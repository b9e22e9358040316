// Status items, play ranges and time formats on a known disc, and what a drive without
// a readable disc answers.
#include "fixture.h"

namespace {
// Compares status answers, accepted play ranges and door behaviour with values worked out from
// discs of known layout. Most tests set a time format on an instance first, because packed
// positions are both read and returned in that format. Tests that insert no disc of their own rely
// on the fixture's 12 tracks of 3:00:00, with the first at 0:02:00 and the lead-out at 36:02:00.
// The helper moves the door without a parameter block, since the door flags alone carry the
// request.
MCIERROR setDoor(MCIDEVICEID id, DWORD_PTR which) {
  return mciSendCommandA(id, MCI_SET, which | MCI_WAIT, 0);
}
}  // namespace

// Disc: track 1 4:10:30 at 0:02:00, track 2 3:00:00 at 4:12:30, track 3 2:00:00 at
// 7:12:30; lead-out 9:12:30.
TEST_F(MciTest, StatusOfAKnownDisc) {
  insert({"4:10:30", "3:00:00", "2:00:00"});
  MCIDEVICEID id = open();
  struct Case {
    DWORD format;
    DWORD item;
    std::optional<DWORD> track;
    DWORD_PTR expected;
  } cases[] = {
      {MCI_FORMAT_MSF, MCI_STATUS_MEDIA_PRESENT, {}, TRUE},
      {MCI_FORMAT_MSF, MCI_STATUS_NUMBER_OF_TRACKS, {}, 3},
      {MCI_FORMAT_MSF, MCI_CDA_STATUS_TYPE_TRACK, 1, MCI_CDA_TRACK_AUDIO},
      {MCI_FORMAT_MSF, MCI_STATUS_POSITION, 1, MCI_MAKE_MSF(0, 2, 0)},
      {MCI_FORMAT_MSF, MCI_STATUS_POSITION, 3, MCI_MAKE_MSF(7, 12, 30)},
      {MCI_FORMAT_MSF, MCI_STATUS_LENGTH, 1, MCI_MAKE_MSF(4, 10, 30)},
      {MCI_FORMAT_MSF, MCI_STATUS_LENGTH, {}, MCI_MAKE_MSF(9, 10, 30)},
      {MCI_FORMAT_MSF, MCI_STATUS_POSITION, {}, MCI_MAKE_MSF(0, 2, 0)},
      {MCI_FORMAT_MSF, MCI_STATUS_MODE, {}, MCI_MODE_STOP},
      {MCI_FORMAT_TMSF, MCI_STATUS_POSITION, 2, MCI_MAKE_TMSF(2, 0, 0, 0)},
      {MCI_FORMAT_TMSF, MCI_STATUS_LENGTH, 3, MCI_MAKE_MSF(2, 0, 0)},  // lengths stay MSF
      {MCI_FORMAT_TMSF, MCI_STATUS_TIME_FORMAT, {}, MCI_FORMAT_TMSF},
      {MCI_FORMAT_MILLISECONDS, MCI_STATUS_POSITION, 2, 252400},
      {MCI_FORMAT_MILLISECONDS, MCI_STATUS_LENGTH, 1, 250400},
  };
  // Cases without a track ask about the whole disc: its length 9:10:30 is the lead-out 9:12:30
  // less the 0:02:00 before track 1. In milliseconds, track 2 at 4:12:30 is 252 s plus 30/75 s, so
  // 252400, and track 1's length 4:10:30 gives 250400.
  for (const Case& c : cases) {
    ASSERT_EQ(setFormat(id, c.format), 0u);
    // Reset for each case so that an answer left over from the one before cannot pass.
    DWORD_PTR value = 0;
    EXPECT_EQ(status(id, c.item, value, c.track), 0u) << c.item;
    EXPECT_EQ(value, c.expected) << "item " << c.item << " format " << c.format;
  }
}

TEST_F(MciTest, DataFirstTrackIsOther) {
  insert({"data", "20:00:00", "3:00:00"});
  MCIDEVICEID id = open();
  DWORD_PTR type = 0;
  ASSERT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, type, 1), 0u);
  EXPECT_EQ(type, MCI_CDA_TRACK_OTHER);
  ASSERT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, type, 2), 0u);
  EXPECT_EQ(type, MCI_CDA_TRACK_AUDIO);
}

TEST_F(MciTest, NothingReadableFailsWithHardware) {
  for (bool doorOpen : {true, false}) {
    SCOPED_TRACE(doorOpen ? "door open" : "empty");
    // The second pass shuts the door again before taking the disc out, so its results come from
    // the empty drive and not from the door.
    drive->setDoorByHand(doorOpen);
    if (!doorOpen) drive->setDiscByHand(std::nullopt);
    MCIDEVICEID id = open();
    // Starts nonzero to prove that the device really writes the 0 for "no disc".
    DWORD_PTR v = 5;
    EXPECT_EQ(status(id, MCI_STATUS_MEDIA_PRESENT, v), 0u);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(status(id, MCI_STATUS_MODE, v), 0u);
    EXPECT_EQ(v, doorOpen ? MCI_MODE_OPEN : MCI_MODE_NOT_READY);
    // Presence and mode are answered without a disc, but whatever needs the table of contents, and
    // play, fails with a hardware error.
    EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, v, 1), MCIERR_HARDWARE);
    EXPECT_EQ(status(id, MCI_STATUS_NUMBER_OF_TRACKS, v), MCIERR_HARDWARE);
    EXPECT_EQ(status(id, MCI_STATUS_POSITION, v, 1), MCIERR_HARDWARE);
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH, v, 1), MCIERR_HARDWARE);
    EXPECT_EQ(play(id, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(1, 0, 0)), MCIERR_HARDWARE);
    EXPECT_EQ(mciSendStringA("info cdaudio identity wait", nullptr, 0, nullptr), MCIERR_HARDWARE);
    // Time formats and the door need no disc.
    EXPECT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
    // The next pass opens again, which needs this instance gone.
    EXPECT_EQ(close(id), 0u);
  }
}

TEST_F(MciTest, TracksOutsideTheDiscAreOutOfRange) {
  MCIDEVICEID id = open();
  DWORD_PTR v = 0;
  // Tracks count from 1, so 0 and 13 are the nearest values outside a 12-track disc.
  EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, v, 0), MCIERR_OUTOFRANGE);
  EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, v, 13), MCIERR_OUTOFRANGE);
  EXPECT_EQ(status(id, MCI_STATUS_LENGTH, v, 15), MCIERR_OUTOFRANGE);
  EXPECT_EQ(status(id, MCI_STATUS_POSITION, v, 13), MCIERR_OUTOFRANGE);
  // The track type has no whole-disc meaning, unlike position and length, so the track is
  // required.
  EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, v), MCIERR_MISSING_PARAMETER);
  MCI_STATUS_PARMS p{};
  p.dwItem = MCI_STATUS_MODE;
  // The item is filled in, but without the MCI_STATUS_ITEM flag it does not count as given.
  EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, 0, reinterpret_cast<DWORD_PTR>(&p)), MCIERR_MISSING_PARAMETER);
  EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, 0), MCIERR_NULL_PARAMETER_BLOCK);
  EXPECT_EQ(status(id, 0x999, v), MCIERR_UNSUPPORTED_FUNCTION);
}

TEST_F(MciTest, PlayRanges) {
  MCIDEVICEID id = open();
  struct Case {
    DWORD format;
    DWORD from, to;
    MCIERROR expected;
  } cases[] = {
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0), 0},
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(12, 0, 0, 0), MCI_MAKE_TMSF(12, 2, 58, 74), 0},
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(12, 0, 0, 0), MCI_MAKE_TMSF(12, 3, 0, 0), 0},  // to the lead-out
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(12, 0, 0, 0), MCI_MAKE_TMSF(12, 3, 0, 1), MCIERR_OUTOFRANGE},
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(3, 0, 0, 0), MCIERR_OUTOFRANGE},
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(4, 0, 0, 0), MCI_MAKE_TMSF(3, 0, 0, 0), MCIERR_OUTOFRANGE},
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(0, 0, 0, 0), MCI_MAKE_TMSF(1, 0, 0, 0), MCIERR_OUTOFRANGE},
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(13, 0, 0, 0), MCI_MAKE_TMSF(13, 1, 0, 0), MCIERR_OUTOFRANGE},
      {MCI_FORMAT_TMSF, MCI_MAKE_TMSF(3, 0, 60, 0), MCI_MAKE_TMSF(4, 0, 0, 0), MCIERR_OUTOFRANGE},
      {MCI_FORMAT_MSF, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(3, 2, 0), 0},
      {MCI_FORMAT_MSF, MCI_MAKE_MSF(0, 1, 74), MCI_MAKE_MSF(3, 2, 0), MCIERR_OUTOFRANGE},   // lead-in
      {MCI_FORMAT_MSF, MCI_MAKE_MSF(36, 2, 0), MCI_MAKE_MSF(36, 3, 0), MCIERR_OUTOFRANGE},  // past it
      {MCI_FORMAT_MSF, MCI_MAKE_MSF(1, 0, 75), MCI_MAKE_MSF(3, 2, 0), MCIERR_OUTOFRANGE},
      {MCI_FORMAT_MILLISECONDS, 2000, 3000, 0},
      {MCI_FORMAT_MILLISECONDS, 0, 3000, MCIERR_OUTOFRANGE},
  };
  // The end may equal the lead-out but not pass it: track 12 is 3:00:00 long, so 12:3:0:0 is
  // accepted and 12:3:0:1 refused. A start before 0:02:00 is refused too, which in milliseconds
  // means below 2000 (150 frames). Seconds of 60 or frames of 75 are errors and are not carried
  // into the next field.
  for (const Case& c : cases) {
    // Must precede the play, because the same packed number means a different position in each
    // format.
    ASSERT_EQ(setFormat(id, c.format), 0u);
    EXPECT_EQ(play(id, c.from, c.to, false), c.expected) << std::hex << c.from << " " << c.to;
    // Ends an accepted play so the next case starts from a stopped drive; after a refused one it
    // changes nothing.
    mciSendCommandA(id, MCI_STOP, 0, 0);
  }
}

TEST_F(MciTest, PositionAndModeFollowThePlay) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
  ASSERT_EQ(play(id, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), 0u);
  advance(2000);
  DWORD_PTR v = 0;
  ASSERT_EQ(status(id, MCI_STATUS_MODE, v), 0u);
  EXPECT_EQ(v, MCI_MODE_PLAY);
  ASSERT_EQ(status(id, MCI_STATUS_POSITION, v), 0u);
  // 2000 ms are 150 frames, or two seconds into track 3.
  EXPECT_EQ(v, MCI_MAKE_TMSF(3, 0, 2, 0));
  ASSERT_EQ(status(id, MCI_STATUS_CURRENT_TRACK, v), 0u);
  EXPECT_EQ(v, 3u);
  ASSERT_EQ(mciSendCommandA(id, MCI_STOP, 0, 0), 0u);
  ASSERT_EQ(status(id, MCI_STATUS_MODE, v), 0u);
  EXPECT_EQ(v, MCI_MODE_STOP);
  // A play without MCI_FROM goes on from where the last one stopped.
  MCI_PLAY_PARMS p{};
  // dwFrom stays zero, but it is not used because MCI_FROM is missing from the flags.
  p.dwTo = MCI_MAKE_TMSF(3, 0, 3, 0);
  ASSERT_EQ(mciSendCommandA(id, MCI_PLAY, MCI_TO, reinterpret_cast<DWORD_PTR>(&p)), 0u);
  EXPECT_EQ(describe(), "playing 3:00:02:00 3:00:03:00");
}

TEST_F(MciTest, TimeFormatBelongsToTheInstance) {
  MCIDEVICEID id = open();
  EXPECT_EQ(setFormat(id, MCI_FORMAT_FRAMES), MCIERR_BAD_TIME_FORMAT);
  DWORD_PTR v = 0;
  ASSERT_EQ(status(id, MCI_STATUS_TIME_FORMAT, v), 0u);
  EXPECT_EQ(v, MCI_FORMAT_MSF) << "a rejected format leaves MSF";
  ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
  ASSERT_EQ(close(id), 0u);
  id = open();
  ASSERT_EQ(status(id, MCI_STATUS_POSITION, v, 2), 0u);
  // Track 2 starts at 0:02:00 plus 3:00:00. Had the closed instance's TMSF survived, the answer
  // would be 2:00:00:00.
  EXPECT_EQ(v, MCI_MAKE_MSF(3, 2, 0)) << "a new instance starts in MSF";
}

TEST_F(MciTest, DoorCommands) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setDoor(id, MCI_SET_DOOR_OPEN), 0u);
  EXPECT_EQ(describe(), "door-open");
  EXPECT_EQ(setDoor(id, MCI_SET_DOOR_OPEN), 0u) << "opening an open door is no error";
  ASSERT_EQ(setDoor(id, MCI_SET_DOOR_CLOSED), 0u);
  EXPECT_EQ(describe(), "stopped");
  // Opening and closing in one command contradict each other, so neither is chosen.
  EXPECT_EQ(setDoor(id, MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED), MCIERR_FLAGS_NOT_COMPATIBLE);
  // With no flag there is nothing to set, which is reported even though the block is null as well;
  // the block is missed only when a flag such as the time format needs it.
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, 0, 0), MCIERR_MISSING_PARAMETER);
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, 0), MCIERR_NULL_PARAMETER_BLOCK);
}
