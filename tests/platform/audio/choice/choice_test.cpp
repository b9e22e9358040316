// RONDISK_AUDIO's forms, and the one handler for what the libraries say.
#include <gtest/gtest.h>

#include "platform/audio/choice/choose.h"
#include "platform/audio/libmessages.h"

using rd::audio::SinkSetting;

// Each accepted form gives a kind and a target, and a refused one gives an error quoting the whole
// text. Only the first colon separates, so "alsa:hw:1,0" keeps "hw:1,0" as its target.
TEST(SinkChoice, Forms) {
  struct Case {
    const char* text;
    bool ok;
    SinkSetting::Kind kind;
    const char* target;
  };
  // In rows with ok false, kind and target are fillers that are not compared.
  const Case cases[] = {
      {"alsa", true, SinkSetting::Kind::Alsa, "default"},
      {"alsa:hw:1,0", true, SinkSetting::Kind::Alsa, "hw:1,0"},
      {"null", true, SinkSetting::Kind::Null, ""},
      {"wav:/tmp/out.wav", true, SinkSetting::Kind::Wav, "/tmp/out.wav"},
      {"wav:with:colons.wav", true, SinkSetting::Kind::Wav, "with:colons.wav"},
      {"wav:", false, SinkSetting::Kind::Wav, ""},
      {"wav", false, SinkSetting::Kind::Wav, ""},
      {"pulse", false, SinkSetting::Kind::Alsa, ""},
      {"ALSA", false, SinkSetting::Kind::Alsa, ""},
      {"null:x", false, SinkSetting::Kind::Null, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto setting = rd::audio::parseSinkSetting(c.text, error);
    // The assertion must come before the branch: it ends the test when acceptance differs from the
    // row, so each branch below sees only the rows meant for it.
    ASSERT_EQ(setting.has_value(), c.ok) << error;
    if (setting) {
      EXPECT_EQ(setting->kind, c.kind);
      EXPECT_EQ(setting->target, c.target);
    } else {
      EXPECT_EQ(error, std::string("RONDISK_AUDIO=") + c.text + " is none of alsa, wav:FILE, null");
    }
  }
}

// Empty text stands for the unset variable and gives the same result as "alsa". openSink is then
// tried with "null", which needs no sound device, and with a bad name, which must give no sink and
// the parser's error text.
TEST(SinkChoice, UnsetMeansAlsaDefault) {
  std::string error;
  auto setting = rd::audio::parseSinkSetting("", error);
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->kind, SinkSetting::Kind::Alsa);
  EXPECT_EQ(setting->target, "default");
  auto sink = rd::audio::openSink(std::string_view("null"), error);
  ASSERT_TRUE(sink);
  EXPECT_EQ(sink->name(), "null");
  EXPECT_FALSE(rd::audio::openSink(std::string_view("speakers"), error));
  EXPECT_EQ(error, "RONDISK_AUDIO=speakers is none of alsa, wav:FILE, null");
}

TEST(LibraryMessages, LastWarningIsKeptForTheErrorText) {
  // Empties whatever an earlier report in this process may have left for the name.
  rd::libmsg::takeLast("testlib");
  rd::libmsg::report("testlib", rd::libmsg::Level::Debug, "chatter");
  EXPECT_EQ(rd::libmsg::takeLast("testlib"), "") << "debug lines are not problems";
  rd::libmsg::report("testlib", rd::libmsg::Level::Warning, "first\n");
  // Replaces "first" as the kept message. Its inner line break is expected back as a space and its
  // trailing blanks gone, so the text fits on one line.
  rd::libmsg::report("testlib", rd::libmsg::Level::Error, "cannot do it:\nreally  \n");
  rd::libmsg::report("otherlib", rd::libmsg::Level::Error, "not mine");
  EXPECT_EQ(rd::libmsg::withLast("it failed", "testlib"), "it failed (testlib: cannot do it: really)");
  EXPECT_EQ(rd::libmsg::withLast("it failed", "testlib"), "it failed") << "taken once";
  // Messages are kept per library: taking testlib's twice has left this one in place.
  EXPECT_EQ(rd::libmsg::takeLast("otherlib"), "not mine");
}
