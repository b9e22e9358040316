// Device ids, the one-instance rule, device names, and a missing drive.
#include "fixture.h"

namespace {

// Checks how device ids are handed out and withdrawn, using raw MCI_OPEN commands and command
// strings on the same simulated drive. The helper here sends an open with a chosen type and flags
// and reports the id left in the parameter block, so that refused opens can be examined; the
// fixture's open() serves where success is expected. Id checks count from 1, so an extra open
// added to a test shifts the numbers expected after it.
MCIERROR openType(LPCSTR type, DWORD_PTR flags = MCI_OPEN_TYPE, MCIDEVICEID* id = nullptr) {
  MCI_OPEN_PARMSA p{};
  p.lpstrDeviceType = type;
  // A marker that differs from the ids expected in these tests, so a block the device left alone
  // can be told from one it wrote.
  p.wDeviceID = 77;
  MCIERROR e = mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&p));
  if (id) *id = p.wDeviceID;
  return e;
}

}  // namespace

TEST_F(MciTest, IdsCountUpAndAreNeverReused) {
  // Each id is closed before the next open, so a device that recycled ids would answer 1 again in
  // the second round instead of 2.
  for (MCIDEVICEID expected = 1; expected <= 3; ++expected) {
    MCIDEVICEID id = open();
    EXPECT_EQ(id, expected);
    EXPECT_EQ(close(id), 0u);
    EXPECT_EQ(close(id), MCIERR_INVALID_DEVICE_ID);
  }
}

TEST_F(MciTest, SecondOpenFailsAndHeldIdStaysValid) {
  MCIDEVICEID held = open();
  MCIDEVICEID other = 0;
  EXPECT_EQ(openType("cdaudio", MCI_OPEN_TYPE, &other), MCIERR_DEVICE_OPEN);
  EXPECT_EQ(other, 77u) << "a failed open must not write an id";
  DWORD_PTR tracks = 0;
  EXPECT_EQ(status(held, MCI_STATUS_NUMBER_OF_TRACKS, tracks), 0u);
  EXPECT_EQ(tracks, 12u);
  EXPECT_EQ(close(held, MCI_WAIT), 0u);
  // The refused open used up no id: with held at 1, the next one is 2.
  EXPECT_EQ(open(), held + 1);
}

TEST_F(MciTest, CommandsToIdsNotOpenFail) {
  MCIDEVICEID closed = open();
  ASSERT_EQ(close(closed), 0u);
  MCI_STATUS_PARMS st{};
  st.dwItem = MCI_STATUS_MODE;
  MCI_SET_PARMS set{};
  set.dwTimeFormat = MCI_FORMAT_TMSF;
  MCI_PLAY_PARMS pl{};
  // Three ways for an id to be invalid: zero, one that was open and is now closed, and one not yet
  // reached. The parameter blocks are filled in properly, so the id alone explains the error.
  for (MCIDEVICEID id : {0u, closed, 99u}) {
    EXPECT_EQ(mciSendCommandA(id, MCI_CLOSE, 0, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommandA(id, MCI_STOP, 0, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&st)),
              MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)),
              MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommandA(id, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&pl)), MCIERR_INVALID_DEVICE_ID);
  }
}

TEST_F(MciTest, DeviceTypeNames) {
  struct Case {
    LPCSTR type;
    DWORD_PTR flags;
    MCIERROR expected;
  } cases[] = {
      {"cdaudio", MCI_OPEN_TYPE, 0},
      {"CDAudio", MCI_OPEN_TYPE | MCI_WAIT, 0},
      {MAKEINTRESOURCEA(516), MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, 0},
      {"waveaudio", MCI_OPEN_TYPE, MCIERR_INVALID_DEVICE_NAME},
      {"cdaudio2", MCI_OPEN_TYPE, MCIERR_INVALID_DEVICE_NAME},
      {"", MCI_OPEN_TYPE, MCIERR_INVALID_DEVICE_NAME},
      {MAKEINTRESOURCEA(514), MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, MCIERR_INVALID_DEVICE_NAME},
      {nullptr, MCI_OPEN_TYPE, MCIERR_MISSING_PARAMETER},
      {"cdaudio", 0, MCIERR_MISSING_PARAMETER},
  };
  for (const Case& c : cases) {
    MCIDEVICEID id = 0;
    // A numeric type is a small integer inside a pointer, so it must be ruled out before the type
    // is streamed as text.
    EXPECT_EQ(openType(c.type, c.flags, &id), c.expected) << (IS_INTRESOURCE(c.type) ? "#id"
                                                              : c.type               ? c.type
                                                                                     : "null");
    // Only one instance may be open at a time; left open, it would make the next case fail with
    // MCIERR_DEVICE_OPEN.
    if (c.expected == 0) {
      EXPECT_EQ(close(id), 0u);
    }
  }
  EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, 0), MCIERR_NULL_PARAMETER_BLOCK);
}

TEST_F(MciTest, WithoutDriveEveryOpenFails) {
  rd::mci::setDrive(nullptr);
  EXPECT_EQ(openType("cdaudio"), MCIERR_DEVICE_NOT_INSTALLED);
  // The missing drive is reported ahead of the unknown name, which gives
  // MCIERR_INVALID_DEVICE_NAME when a drive is there.
  EXPECT_EQ(openType("waveaudio"), MCIERR_DEVICE_NOT_INSTALLED);
  char reply[32] = "stale";
  EXPECT_EQ(mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr), MCIERR_DEVICE_NOT_INSTALLED);
  EXPECT_EQ(mciSendStringA("info cdaudio identity wait", reply, sizeof reply, nullptr),
            MCIERR_DEVICE_NOT_INSTALLED);
  EXPECT_STREQ(reply, "");
  rd::mci::setDrive(drive);
  // Neither the failed opens nor the failed strings consumed an id.
  EXPECT_EQ(open(), 1u);
}

TEST_F(MciTest, ReplacingTheDriveClosesItsInstances) {
  MCIDEVICEID id = open();
  ASSERT_EQ(play(id, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(1, 0, 0)), 0u);
  // The play is still running here, so the swap must end it with a failure notification and also
  // invalidate its id.
  rd::mci::setDrive(std::make_shared<rd::mci::SimDrive>());
  EXPECT_EQ(notifications(), std::vector<WPARAM>{MCI_NOTIFY_FAILURE});
  EXPECT_EQ(close(id), MCIERR_INVALID_DEVICE_ID);
  EXPECT_EQ(describe(), "stopped");
}

// The player stops and asks for the identity by string while it holds an instance: the
// strings must act on that instance, not open one of their own.
TEST_F(MciTest, StringCommandsUseTheHeldInstance) {
  MCIDEVICEID held = open();
  ASSERT_EQ(setFormat(held, MCI_FORMAT_TMSF), 0u);
  // Track 3 reads 03:00:00:00 in TMSF; an instance opened just for the string would answer
  // 06:02:00 in MSF.
  EXPECT_EQ(send("status cdaudio position track 3"), "03:00:00:00");  // the held one's format
  ASSERT_EQ(play(held, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), 0u);
  EXPECT_EQ(mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr), 0u);
  ASSERT_EQ(postedMessages().size(), 1u);
  EXPECT_EQ(postedMessages()[0].lParam, static_cast<LPARAM>(held));
  EXPECT_EQ(send("info cdaudio identity wait", 255), "12982272");
  EXPECT_EQ(close(held, MCI_WAIT), 0u) << "the strings must have left the instance open";
  EXPECT_EQ(open(), held + 1) << "the strings must not have used ids of their own";
}

// Without a held instance a string opens one for itself and closes it again.
TEST_F(MciTest, StringCommandsOpenAndCloseTheirOwn) {
  EXPECT_EQ(send("status cdaudio position track 3"), "06:02:00");  // a fresh instance: MSF
  EXPECT_EQ(mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr), 0u);
  EXPECT_EQ(open(), 3u) << "two strings, two instances of their own, both closed";
}

// A play a string started keeps its own instance until the play ends.
TEST_F(MciTest, StringPlayKeepsItsInstanceUntilTheEnd) {
  char reply[8];
  // Track 12 starts at 33:02:00: 0:02:00 plus eleven tracks of 3:00:00.
  ASSERT_EQ(mciSendStringA("play cdaudio from 33:02:00 notify", reply, sizeof reply, window), 0u);
  MCIDEVICEID other = 0;
  EXPECT_EQ(openType("cdaudio", MCI_OPEN_TYPE, &other), MCIERR_DEVICE_OPEN);
  toEndOfPlay();
  EXPECT_EQ(notifications(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
  EXPECT_EQ(openType("cdaudio", MCI_OPEN_TYPE, &other), 0u);
  // The string's own instance had id 1 and the refused open took none, so this is 2.
  EXPECT_EQ(other, 2u);
}
