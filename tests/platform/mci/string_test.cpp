// String commands: words without letter case, malformed and unknown commands, replies and
// the reply buffer.
#include <cstring>

#include "fixture.h"

// Sends command strings and checks the error code, the reply text and the buffer around it, mostly
// from tables. A string acts on the instance already open, by device name or alias, or opens one
// of its own for the length of the command. Since every such open takes an id, the id of a later
// open() reveals how many instances the strings used and that none was left open.
TEST_F(MciTest, MalformedAndUnknownStrings) {
  struct Case {
    const char* command;
    MCIERROR expected;
  } cases[] = {
      {"", MCIERR_MISSING_COMMAND_STRING},
      {"   \t ", MCIERR_MISSING_COMMAND_STRING},
      {"jump cdaudio", MCIERR_UNRECOGNIZED_COMMAND},
      {"stopp cdaudio wait", MCIERR_UNRECOGNIZED_COMMAND},
      {"stop", MCIERR_MISSING_DEVICE_NAME},
      {"stop \"\"", MCIERR_MISSING_DEVICE_NAME},
      {"stop waveaudio wait", MCIERR_INVALID_DEVICE_NAME},
      {"info cd identity", MCIERR_INVALID_DEVICE_NAME},
      {"close cdaudio", MCIERR_INVALID_DEVICE_NAME},  // nothing open to close
      {"stop cdaudio wait now", MCIERR_UNRECOGNIZED_KEYWORD},
      {"info cdaudio", MCIERR_MISSING_PARAMETER},
      {"info cdaudio wait", MCIERR_MISSING_PARAMETER},
      {"info cdaudio colour", MCIERR_UNRECOGNIZED_KEYWORD},
      {"info cdaudio identity product", MCIERR_FLAGS_NOT_COMPATIBLE},
      {"status cdaudio", MCIERR_MISSING_PARAMETER},
      {"status cdaudio number of", MCIERR_UNRECOGNIZED_KEYWORD},
      {"status cdaudio mode mode", MCIERR_FLAGS_NOT_COMPATIBLE},
      {"status cdaudio type", MCIERR_MISSING_PARAMETER},
      {"status cdaudio length track", MCIERR_MISSING_PARAMETER},
      {"status cdaudio length track x1", MCIERR_BASE + 14},
      {"status cdaudio length track 99999999999", MCIERR_BASE + 14},
      {"status cdaudio length track 0", MCIERR_OUTOFRANGE},
      {"play cdaudio from", MCIERR_MISSING_PARAMETER},
      {"play cdaudio from 1:x", MCIERR_BASE + 14},
      {"play cdaudio from 1::0", MCIERR_BASE + 14},
      {"play cdaudio from 0:2:0:0", MCIERR_BASE + 14},  // four fields in MSF
      {"play cdaudio from 0:256", MCIERR_OUTOFRANGE},
      {"play cdaudio from 40:00:00", MCIERR_OUTOFRANGE},
      {"play cdaudio from 0:02:00 from 0:03:00", MCIERR_FLAGS_NOT_COMPATIBLE},
      {"set cdaudio", MCIERR_MISSING_PARAMETER},
      {"set cdaudio time format", MCIERR_MISSING_PARAMETER},
      {"set cdaudio time format frames", MCIERR_BAD_TIME_FORMAT},
      {"set cdaudio door", MCIERR_MISSING_PARAMETER},
      {"set cdaudio door ajar", MCIERR_UNRECOGNIZED_KEYWORD},
      {"set cdaudio door open time format msf", MCIERR_FLAGS_NOT_COMPATIBLE},
      {"open cdaudio alias", MCIERR_MISSING_PARAMETER},
      {"open sequencer", MCIERR_INVALID_DEVICE_NAME},
      {"stop \"cdaudio", MCIERR_NO_CLOSING_QUOTE},
      {"stop \"cdaudio\"wait", MCIERR_EXTRA_CHARACTERS},
  };
  for (const Case& c : cases) {
    // Old text in the buffer shows that a failing command empties the reply instead of leaving it.
    char reply[16] = "stale";
    EXPECT_EQ(mciSendStringA(c.command, reply, sizeof reply, nullptr), c.expected) << c.command;
    EXPECT_STREQ(reply, "") << c.command;
  }
  EXPECT_EQ(mciSendStringA(nullptr, nullptr, 0, nullptr), MCIERR_MISSING_COMMAND_STRING);
  // Eight of the failing strings get far enough to open an instance of their own, and each uses up
  // an id, so the next is 9. A new case that gets that far raises the count; one refused earlier
  // does not.
  EXPECT_EQ(open(), static_cast<MCIDEVICEID>(1 + 8)) << "no failed string may leave an instance open";
  EXPECT_TRUE(postedMessages().empty());
}

TEST_F(MciTest, WordsMatchWithoutLetterCase) {
  EXPECT_EQ(mciSendStringA("STOP CDAUDIO WAIT", nullptr, 0, nullptr), 0u);
  EXPECT_EQ(send("InFo CdAudio IDENTITY Wait"), "12982272");
  // The quotes delimit the device name and are not part of it.
  EXPECT_EQ(send("info \"cdaudio\" identity"), "12982272");
  EXPECT_EQ(send("Status cdaudio Number Of Tracks"), "12");
}

TEST_F(MciTest, OrdinaryStringCommands) {
  // An open replies with the new device id. The alias then names this instance in the commands
  // that follow.
  EXPECT_EQ(send("open cdaudio alias disc wait"), "1");
  EXPECT_EQ(send("status disc media present"), "true");
  EXPECT_EQ(send("status disc mode"), "stopped");
  EXPECT_EQ(send("set disc time format tmsf wait"), "");
  // Lengths stay in MSF although the instance is now set to TMSF.
  EXPECT_EQ(send("status disc length track 2"), "03:00:00");
  // In TMSF a bare number is a track, so this plays from 2:00:00:00 to 3:00:00:00. It depends on
  // the format set above.
  EXPECT_EQ(send("play disc from 2 to 3 notify"), "");
  EXPECT_EQ(send("status disc mode"), "playing");
  EXPECT_EQ(describe(), "playing 2:00:00:00 3:00:00:00");
  // Opening the door also ends the running play, so the mode goes from "playing" to "open".
  EXPECT_EQ(send("set disc door open wait"), "");
  EXPECT_EQ(send("status disc mode"), "open");
  EXPECT_EQ(send("status disc media present"), "false");
  EXPECT_EQ(send("set disc door closed wait"), "");
  EXPECT_EQ(send("info disc product"), "Rondisk virtual CD");
  EXPECT_EQ(send("close disc wait"), "");
  // The commands by alias all used instance 1 and took no further ids.
  EXPECT_EQ(open(), 2u);
  // The play had no callback window to notify.
  EXPECT_TRUE(postedMessages().empty());
}

TEST_F(MciTest, StringNotifyGoesToTheCallbackWindow) {
  // Holding an instance makes the play and the status share id 1, which the notification carries
  // in lParam.
  ASSERT_EQ(mciSendStringA("open cdaudio", nullptr, 0, nullptr), 0u);
  ASSERT_EQ(mciSendStringA("play cdaudio from 0:02:00 to 0:03:00 notify", nullptr, 0, window), 0u);
  ASSERT_EQ(mciSendStringA("status cdaudio ready notify", nullptr, 0, window), 0u);
  advance(1000);
  // One message is for the status command and one for the play, whose single second has just run
  // out.
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL, MCI_NOTIFY_SUCCESSFUL}));
  EXPECT_EQ(postedMessages()[0].lParam, 1);
}

TEST_F(MciTest, ReplyIsCutToTheBuffer) {
  struct Case {
    UINT size;
    const char* expected;
  } cases[] = {{255, "12982272"}, {9, "12982272"}, {8, "1298227"}, {5, "1298"}, {1, ""}};
  // The size counts the terminating null: 9 bytes hold all eight digits, 8 hold seven, and 1
  // leaves an empty string.
  for (const Case& c : cases) {
    // Larger than the biggest size in the table, so the byte just past each claimed size can be
    // read.
    char buf[300];
    std::memset(buf, 'x', sizeof buf);
    ASSERT_EQ(mciSendStringA("info cdaudio identity wait", buf, c.size, nullptr), 0u);
    EXPECT_STREQ(buf, c.expected) << c.size;
    EXPECT_EQ(buf[c.size], 'x') << "wrote past a buffer of " << c.size;
  }
  char untouched = 'x';
  // With size 0 not even a terminator is written, and the command still succeeds.
  EXPECT_EQ(mciSendStringA("info cdaudio identity wait", &untouched, 0, nullptr), 0u);
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(mciSendStringA("info cdaudio identity wait", nullptr, 255, nullptr), 0u);
}

TEST_F(MciTest, ErrorTexts) {
  char buf[128];
  EXPECT_TRUE(mciGetErrorStringA(MCIERR_HARDWARE, buf, sizeof buf));
  EXPECT_GT(std::strlen(buf), 10u);
  char small[6];
  EXPECT_TRUE(mciGetErrorStringA(MCIERR_DEVICE_OPEN, small, sizeof small));
  // Six bytes hold five characters and the null; a shortened text still counts as success.
  EXPECT_EQ(std::strlen(small), 5u);
  EXPECT_FALSE(mciGetErrorStringA(12345, buf, sizeof buf));
  // An unknown code fails and also clears the text left by the first call.
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(mciGetErrorStringA(MCIERR_HARDWARE, nullptr, 10));
}
