// Exactly one MM_MCINOTIFY per play with MCI_NOTIFY, whichever way the play ends, and
// none for a play whose command failed.
#include <functional>

#include "fixture.h"

namespace {

// Runs a play with notification through each way it can end and checks which messages are posted
// for it. An ending pairs an action with the code expected first; runEnding starts the play,
// applies the action, lets simulated time run on and inspects the posted messages. All endings
// share one device and drive, so each run must clear the messages and restore the disc for the
// next. The remaining tests cover superseding, refused plays and plays without notification.
struct Ending {
  const char* name;
  std::function<void(MciTest&, MCIDEVICEID)> act;
  WPARAM code;
};

}  // namespace

class PlayEndings : public MciTest {
 protected:
  // Starts track 3 of the 12-track disc with a notification, then ends it by `how`.
  void runEnding(const Ending& how) {
    SCOPED_TRACE(how.name);
    // Messages from the previous ending would otherwise be taken for this one's.
    postedMessages().clear();
    MCIDEVICEID id = open();
    ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
    ASSERT_EQ(play(id, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), 0u);
    advance(1000);
    // One second into a three-minute track nothing may have been posted, so whatever comes later
    // is due to the ending.
    ASSERT_TRUE(postedMessages().empty());
    how.act(*this, id);
    advance(10 * 60 * 1000);  // long past the play's own end: nothing more may come
    // Must stop the run when nothing came, because front() on an empty vector is undefined.
    ASSERT_FALSE(postedMessages().empty());
    EXPECT_EQ(postedMessages().front().wParam, how.code);
    EXPECT_EQ(postedMessages().front().lParam, static_cast<LPARAM>(id));
    EXPECT_EQ(postedMessages().front().msg, MM_MCINOTIFY);
    EXPECT_EQ(postedMessages().front().hwnd, window);
    // Only a superseding play adds the second, its own, notification.
    EXPECT_EQ(postedMessages().size(), how.code == MCI_NOTIFY_SUPERSEDED ? 2u : 1u);
    // The result is ignored because one of the endings has already closed the id.
    mciSendCommandA(id, MCI_CLOSE, 0, 0);
    // Undoes the endings that open the door or take or change the disc; without this the next run
    // could not play track 3 of 12.
    drive->setDoorByHand(false);
    insert({"tracks", "12"});
  }
};

TEST_F(PlayEndings, OneNotificationEach) {
  const Ending endings[] = {
      {"reached its end", [](MciTest&, MCIDEVICEID) {}, MCI_NOTIFY_SUCCESSFUL},
      {"MCI_STOP",
       [](MciTest&, MCIDEVICEID id) { EXPECT_EQ(mciSendCommandA(id, MCI_STOP, MCI_WAIT, 0), 0u); },
       MCI_NOTIFY_ABORTED},
      {"STOP string",
       [](MciTest&, MCIDEVICEID) { EXPECT_EQ(mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr), 0u); },
       MCI_NOTIFY_ABORTED},
      {"closed while playing", [](MciTest& t, MCIDEVICEID id) { EXPECT_EQ(t.close(id, MCI_WAIT), 0u); },
       MCI_NOTIFY_ABORTED},
      {"door opened by command",
       [](MciTest&, MCIDEVICEID id) {
         MCI_SET_PARMS p{};
         EXPECT_EQ(
             mciSendCommandA(id, MCI_SET, MCI_SET_DOOR_OPEN | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p)), 0u);
       },
       MCI_NOTIFY_ABORTED},
      {"superseded by a new play",
       [](MciTest& t, MCIDEVICEID id) {
         // This play also asks for notification and runs out during the long advance, which
         // accounts for the second message.
         EXPECT_EQ(t.play(id, MCI_MAKE_TMSF(5, 0, 0, 0), MCI_MAKE_TMSF(6, 0, 0, 0)), 0u);
       },
       MCI_NOTIFY_SUPERSEDED},
      {"door opened by hand", [](MciTest& t, MCIDEVICEID) { t.drive->setDoorByHand(true); },
       MCI_NOTIFY_FAILURE},
      {"disc pulled", [](MciTest& t, MCIDEVICEID) { t.drive->setDiscByHand(std::nullopt); },
       MCI_NOTIFY_FAILURE},
      {"disc replaced", [](MciTest& t, MCIDEVICEID) { t.insert({"4:10:30"}); }, MCI_NOTIFY_FAILURE},
  };
  for (const Ending& e : endings) runEnding(e);
}

TEST_F(MciTest, SupersedingPlayEndsWithItsOwnNotification) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
  ASSERT_EQ(play(id, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), 0u);
  ASSERT_EQ(play(id, MCI_MAKE_TMSF(5, 0, 0, 0), MCI_MAKE_TMSF(5, 0, 10, 0)), 0u);
  EXPECT_EQ(describe(), "playing 5:00:00:00 5:00:10:00");
  // From 5:00:00:00 to 5:00:10:00 is 750 frames, at 75 a second exactly these 10000 ms.
  advance(10000);
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL}));
}

TEST_F(MciTest, FailedPlaysPostNothing) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
  // The four refusals have different causes: an end before the start, track 13 on a 12-track disc,
  // an injected fault on a valid range, and an open door.
  EXPECT_EQ(play(id, MCI_MAKE_TMSF(4, 0, 0, 0), MCI_MAKE_TMSF(3, 0, 0, 0)), MCIERR_OUTOFRANGE);
  EXPECT_EQ(play(id, MCI_MAKE_TMSF(13, 0, 0, 0), MCI_MAKE_TMSF(13, 1, 0, 0)), MCIERR_OUTOFRANGE);
  faults->setFault({"play", MCIERR_HARDWARE, true});
  EXPECT_EQ(play(id, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), MCIERR_HARDWARE);
  drive->setDoorByHand(true);
  EXPECT_EQ(play(id, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), MCIERR_HARDWARE);
  // Time passes so that a notification wrongly scheduled by a refused play would show up.
  advance(10 * 60 * 1000);
  EXPECT_TRUE(postedMessages().empty());
  EXPECT_EQ(describe(), "door-open");
}

TEST_F(MciTest, FailedPlayLeavesTheRunningOneAlone) {
  MCIDEVICEID id = open();
  ASSERT_EQ(setFormat(id, MCI_FORMAT_TMSF), 0u);
  ASSERT_EQ(play(id, MCI_MAKE_TMSF(3, 0, 0, 0), MCI_MAKE_TMSF(4, 0, 0, 0)), 0u);
  // Start and end are equal, so the range is empty and refused. The range has to be checked before
  // the running play is touched, or that play would be lost or superseded.
  EXPECT_EQ(play(id, MCI_MAKE_TMSF(5, 0, 0, 0), MCI_MAKE_TMSF(5, 0, 0, 0)), MCIERR_OUTOFRANGE);
  EXPECT_EQ(describe(), "playing 3:00:00:00 4:00:00:00");
  toEndOfPlay();
  EXPECT_EQ(notifications(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
}

TEST_F(MciTest, PlayWithoutNotifyPostsNothing) {
  MCIDEVICEID id = open();
  ASSERT_EQ(play(id, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_MSF(0, 3, 0), false), 0u);
  // The play covers one second, 0:02:00 to 0:03:00, so it is well over by now.
  advance(5000);
  EXPECT_TRUE(postedMessages().empty());
  EXPECT_EQ(describe(), "stopped");
  // A stop with nothing playing has nothing to abort either.
  EXPECT_EQ(mciSendCommandA(id, MCI_STOP, 0, 0), 0u);
  EXPECT_TRUE(postedMessages().empty());
}
