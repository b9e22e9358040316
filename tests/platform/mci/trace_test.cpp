// The event lines of the device, as transcripts print them.
#include "fixture.h"

// Compares the lines the device logs with complete expected transcripts, one for a normal player
// session and one for missing drives and the ways a play ends. Return values are mostly ignored,
// because the results appear in the lines themselves, as a value or as ERR= with the error number.
// Whole vectors are compared, so an extra, missing or reordered line fails the test; inserting a
// call means inserting its line at the same place.
TEST_F(MciTest, EventLinesOfAPlayerSession) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setFormat(id, MCI_FORMAT_MSF), 0u);
  DWORD_PTR v = 0;
  status(id, MCI_STATUS_MEDIA_PRESENT, v);
  status(id, MCI_CDA_STATUS_TYPE_TRACK, v, 1);
  status(id, MCI_STATUS_NUMBER_OF_TRACKS, v);
  status(id, MCI_STATUS_POSITION, v, 12);
  status(id, MCI_STATUS_LENGTH, v, 12);
  status(id, MCI_STATUS_LENGTH, v, 15);
  setFormat(id, MCI_FORMAT_TMSF);
  play(id, MCI_MAKE_TMSF(12, 0, 0, 0), MCI_MAKE_TMSF(12, 2, 58, 74));
  MCI_OPEN_PARMSA p{};
  p.lpstrDeviceType = "cdaudio";
  // Instance 1 is still held, so this logs ERR=265.
  mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p));
  // The abort is logged before the string that caused it, since a string's line carries its result
  // and comes after its effects.
  mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr);
  char reply[255];
  mciSendStringA("info cdaudio identity wait", reply, sizeof reply, nullptr);
  mciSendCommandA(id, MCI_SET, MCI_SET_DOOR_OPEN | MCI_WAIT, 0);
  // The fault makes the closing fail, so the door stays open and the next status reports no
  // medium.
  faults->setFault({"door-close", MCIERR_HARDWARE, true});
  mciSendCommandA(id, MCI_SET, MCI_SET_DOOR_CLOSED | MCI_WAIT, 0);
  status(id, MCI_STATUS_MEDIA_PRESENT, v);
  close(id, MCI_WAIT);
  close(id);
  const std::vector<std::string> expected = {
      "mci open cdaudio -> 1",
      "mci set 1 msf",
      "mci status 1 media-present -> 1",
      "mci status 1 track-type 1 -> audio",
      "mci status 1 number-of-tracks -> 12",
      "mci status 1 position 12 -> 33:02:00",
      "mci status 1 length 12 -> 3:00:00",
      "mci status 1 length 15 -> ERR=282",
      "mci set 1 tmsf",
      "mci play 1 from 12:00:00:00 to 12:02:58:74 notify",
      "mci open cdaudio -> ERR=265",
      "notify 1 aborted",
      "mci string \"STOP cdaudio wait\" -> 0",
      "mci string \"info cdaudio identity wait\" -> 0 \"12982272\"",
      "mci set 1 door-open",
      "mci set 1 door-closed -> ERR=262",
      "mci status 1 media-present -> 0",
      "mci close 1 wait",
      "mci close 1 -> ERR=257",
  };
  EXPECT_EQ(events, expected);
}

TEST_F(MciTest, EventLinesOfEndingsAndFailures) {
  rd::mci::setDrive(nullptr);
  MCI_OPEN_PARMSA p{};
  p.lpstrDeviceType = "cdaudio";
  mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p));
  // Without a reply the string's line ends at the error number, with no quoted text.
  mciSendStringA("info cdaudio identity wait", nullptr, 0, nullptr);
  rd::mci::setDrive(drive);
  MCIDEVICEID id = open();
  play(id, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(0, 3, 0));
  // Ends before it starts, so it logs ERR=282 and leaves the first play running; that one then
  // finishes within the next 1000 ms.
  play(id, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(0, 1, 0));
  advance(1000);
  play(id, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(0, 3, 0));
  // Asks for no notification itself but supersedes a play that did, and that notice is logged
  // ahead of this play's own line.
  play(id, MCI_MAKE_MSF(0, 3, 0), MCI_MAKE_MSF(0, 4, 0), false);
  drive->setDoorByHand(true);
  const std::vector<std::string> expected = {
      "mci open cdaudio -> ERR=306",
      "mci string \"info cdaudio identity wait\" -> 306",
      "mci open cdaudio -> 1",
      "mci play 1 from 0:02:00 to 0:03:00 notify",
      "mci play 1 from 0:02:00 to 0:01:00 notify -> ERR=282",
      "notify 1 successful",
      "mci play 1 from 0:02:00 to 0:03:00 notify",
      "notify 1 superseded",
      "mci play 1 from 0:03:00 to 0:04:00",
  };
  EXPECT_EQ(events, expected);
  // The door opened by hand ended a play that asked for no notification: no line.
  EXPECT_EQ(describe(), "door-open");
}
