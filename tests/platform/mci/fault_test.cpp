// Injected faults: each named command answers the error and does nothing else, every time
// or only the next time.
#include <functional>

#include "fixture.h"

namespace {

constexpr MCIERROR kFault = 300;  // not an error the device gives by itself

// For reads that must succeed even while a fault is set, so the item read must not be the one the
// fault names. A failure is reported but does not stop the test.
DWORD_PTR statusOf(MciTest& t, MCIDEVICEID id, DWORD item) {
  DWORD_PTR v = 0;
  EXPECT_EQ(t.status(id, item, v), 0u);
  return v;
}

// Hands back the error and drops the value, for status items that are themselves the faulted
// command. An empty track leaves out the MCI_TRACK flag.
MCIERROR statusResult(MciTest& t, MCIDEVICEID id, DWORD item, std::optional<DWORD> track) {
  DWORD_PTR v = 0;
  return t.status(id, item, v, track);
}

MCIERROR setDoor(MCIDEVICEID id, DWORD_PTR which) {
  return mciSendCommandA(id, MCI_SET, which | MCI_WAIT, 0);
}

// Checks that the play from track 3 to the start of track 4 still runs. describe() reads the
// simulated drive beneath the fault wrapper, so a fault cannot colour it. A play that was aborted
// or superseded would have posted its notification, hence the check for no messages.
void stillPlaying(MciTest& t, MCIDEVICEID id) {
  EXPECT_EQ(statusOf(t, id, MCI_STATUS_MODE), MCI_MODE_PLAY);
  EXPECT_EQ(t.describe(), "playing 3:00:00:00 4:00:00:00");
  EXPECT_TRUE(t.postedMessages().empty());
}

// The command runs twice on the same instance, with the check of what is unchanged in between, so
// it must be repeatable and do any preparation itself.
struct FaultCase {
  const char* what;
  std::function<MCIERROR(MciTest&, MCIDEVICEID)> command;
  // What must still hold after the failed command.
  std::function<void(MciTest&, MCIDEVICEID)> unchanged;
};

}  // namespace

// Each case starts with an open instance in TMSF playing track 3 with a notification.
TEST_F(MciTest, EachCommandAnswersItsFault) {
  const FaultCase cases[] = {
      {"set-msf", [](MciTest& t, MCIDEVICEID id) { return t.setFormat(id, MCI_FORMAT_MSF); },
       [](MciTest& t, MCIDEVICEID id) {
         EXPECT_EQ(statusOf(t, id, MCI_STATUS_TIME_FORMAT), MCI_FORMAT_TMSF);
       }},
      {"set-tmsf",
       [](MciTest& t, MCIDEVICEID id) {
         // The instance is already in TMSF, where a failed switch to TMSF would not show. Going to
         // MSF first makes it visible, and that step has a fault name of its own, so it succeeds.
         EXPECT_EQ(t.setFormat(id, MCI_FORMAT_MSF), 0u);
         return t.setFormat(id, MCI_FORMAT_TMSF);
       },
       [](MciTest& t, MCIDEVICEID id) {
         EXPECT_EQ(statusOf(t, id, MCI_STATUS_TIME_FORMAT), MCI_FORMAT_MSF);
       }},
      {"media-present",
       [](MciTest& t, MCIDEVICEID id) { return statusResult(t, id, MCI_STATUS_MEDIA_PRESENT, {}); },
       stillPlaying},
      {"track-type",
       [](MciTest& t, MCIDEVICEID id) { return statusResult(t, id, MCI_CDA_STATUS_TYPE_TRACK, 1); },
       stillPlaying},
      {"number-of-tracks",
       [](MciTest& t, MCIDEVICEID id) { return statusResult(t, id, MCI_STATUS_NUMBER_OF_TRACKS, {}); },
       stillPlaying},
      {"position", [](MciTest& t, MCIDEVICEID id) { return statusResult(t, id, MCI_STATUS_POSITION, 12); },
       stillPlaying},
      {"length", [](MciTest& t, MCIDEVICEID id) { return statusResult(t, id, MCI_STATUS_LENGTH, 12); },
       stillPlaying},
      {"play",  // the running play is not superseded
       [](MciTest& t, MCIDEVICEID id) {
         return t.play(id, MCI_MAKE_TMSF(5, 0, 0, 0), MCI_MAKE_TMSF(6, 0, 0, 0));
       },
       stillPlaying},
      {"door-open", [](MciTest&, MCIDEVICEID id) { return setDoor(id, MCI_SET_DOOR_OPEN); }, stillPlaying},
      {"door-close",
       [](MciTest& t, MCIDEVICEID id) {
         // Closing needs an open door, and opening it ends the play, so this case checks for an
         // open door instead of a running play.
         EXPECT_EQ(setDoor(id, MCI_SET_DOOR_OPEN), 0u);
         t.postedMessages().clear();
         return setDoor(id, MCI_SET_DOOR_CLOSED);
       },
       [](MciTest& t, MCIDEVICEID id) {
         EXPECT_EQ(statusOf(t, id, MCI_STATUS_MODE), MCI_MODE_OPEN);
         EXPECT_EQ(t.describe(), "door-open");
       }},
      {"close", [](MciTest& t, MCIDEVICEID id) { return t.close(id, MCI_WAIT); }, stillPlaying},
      {"stop", [](MciTest&, MCIDEVICEID id) { return mciSendCommandA(id, MCI_STOP, MCI_WAIT, 0); },
       stillPlaying},
      {"stop", [](MciTest&, MCIDEVICEID) { return mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr); },
       stillPlaying},
      {"identity",
       [](MciTest&, MCIDEVICEID) {
         // The old text must be gone after a failure: the reply has to come back as an empty
         // string.
         char reply[64] = "stale";
         MCIERROR e = mciSendStringA("info cdaudio identity wait", reply, sizeof reply, nullptr);
         if (e) {
           EXPECT_STREQ(reply, "");
         }
         return e;
       },
       stillPlaying},
  };
  for (bool once : {false, true}) {
    for (const FaultCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (once ? " once" : ""));
      // Messages from the previous round would otherwise fail the check that nothing was posted.
      postedMessages().clear();
      MCIDEVICEID id = open();
      ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
      ASSERT_EQ(play(id, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), 0u);
      // Set only after the open, the format and the play, since a fault on "set-tmsf" or "play"
      // would otherwise hit the preparation.
      faults->setFault({c.what, kFault, once});
      EXPECT_EQ(c.command(*this, id), kFault);
      c.unchanged(*this, id);
      // A lasting fault answers again; a "once" fault is spent, so this time the command really
      // runs and must succeed.
      EXPECT_EQ(c.command(*this, id), once ? 0u : kFault) << "the second time";
      // Error 0 removes the fault; a lasting one on "close" would otherwise make the next line
      // fail and leave the instance open.
      faults->setFault({c.what, 0, false});
      // The result is ignored because the "close" case with "once" has already closed this
      // instance.
      mciSendCommandA(id, MCI_CLOSE, 0, 0);
      // The door cases can leave the door open, and the next round needs a readable disc to play.
      drive->setDoorByHand(false);
    }
  }
}

TEST_F(MciTest, OpenFaultUsesNoId) {
  faults->setFault({"open", kFault, true});
  MCI_OPEN_PARMSA p{};
  p.lpstrDeviceType = "cdaudio";
  EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p)), kFault);
  // The first successful open gets id 1, so the failed one before it did not use up a number.
  EXPECT_EQ(open(), 1u);
  // A string's own open is not the program's open: it does not meet the fault.
  ASSERT_EQ(close(1), 0u);
  faults->setFault({"open", kFault, false});
  EXPECT_EQ(mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr), 0u);
  // Still failing here proves that the fault was in force while the string command above
  // succeeded.
  EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p)), kFault);
}

TEST_F(MciTest, OnceIsUsedUpByTheNextCommandOnly) {
  MCIDEVICEID id = open();
  faults->setFault({"number-of-tracks", kFault, true});
  DWORD_PTR v = 0;
  // The fault waits for its own command name, so a different status item neither fails nor spends
  // it.
  EXPECT_EQ(status(id, MCI_STATUS_MEDIA_PRESENT, v), 0u) << "another command leaves it waiting";
  EXPECT_EQ(status(id, MCI_STATUS_NUMBER_OF_TRACKS, v), kFault);
  EXPECT_EQ(status(id, MCI_STATUS_NUMBER_OF_TRACKS, v), 0u);
  // The value is the fixture's 12-track disc, so the last call really reached the drive.
  EXPECT_EQ(v, 12u);
}
