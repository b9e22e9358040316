// The player on a private session bus, driven as the desktop's media keys drive it, with
// gdbus: Play, Next, Previous and Stop press its buttons, PlaybackStatus and Metadata
// follow the disc, the catalogue's texts arrive in UTF-8, and Quit ends it as Off does; and
// with playerctl, what the player can do and what it cannot.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "session.h"

namespace {

// gdbus prints values as GVariant text, so the tests search for pieces with their quotes: 'Track
// 1' with its closing quote does not match 'Track 10'.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }


TEST(Mpris, MediaKeysPlayStopAndSkipAndTheDesktopReadsTheTrack) {
  DesktopSession s;
  ASSERT_TRUE(s.hasBus()) << "no dbus-daemon";
  auto image = s.writeDisc("Caf\xe9 \x80", "The Quartet");
  pid_t player = s.start({"RONDISK_DRIVE=" + image.sheet.string()});
  ASSERT_GT(player, 0);
  ASSERT_TRUE(eventually([&] { return has(s.property("PlaybackStatus"), "'Stopped'"); })) << s.errors(player);

  std::string metadata = s.property("Metadata");
  EXPECT_TRUE(has(metadata, "'xesam:title': <'Track 1'>")) << metadata;
  EXPECT_TRUE(has(metadata, "'xesam:trackNumber': <1>")) << metadata;
  EXPECT_TRUE(has(metadata, "'mpris:length': <int64 4000000>")) << metadata;
  EXPECT_TRUE(has(metadata, "'mpris:trackid': <objectpath '/com/kelmora/rondisk/track/1'>")) << metadata;
  EXPECT_TRUE(has(metadata, "'xesam:album': <'Café €'>")) << metadata;
  EXPECT_TRUE(has(metadata, "'xesam:artist': <['The Quartet']>")) << metadata;
  std::string root = s.call("org.freedesktop.DBus.Properties.GetAll", {"org.mpris.MediaPlayer2"});
  EXPECT_TRUE(has(root, "'Identity': <'Rondisk'>")) << root;
  EXPECT_TRUE(has(root, "'DesktopEntry': <'rondisk'>")) << root;
  // A stopped player has nothing to pause.
  EXPECT_EQ(s.property("CanPause"), "(<false>,)");

  s.call("org.mpris.MediaPlayer2.Player.Play");
  EXPECT_TRUE(eventually([&] { return has(s.property("PlaybackStatus"), "'Playing'"); }));
  EXPECT_EQ(s.property("CanPause"), "(<true>,)");
  // Next while playing goes on playing the next track, as Next and Play pressed would.
  s.call("org.mpris.MediaPlayer2.Player.Next");
  EXPECT_TRUE(eventually([&] { return has(s.property("Metadata"), "'Track 2'"); }));
  EXPECT_TRUE(has(s.property("PlaybackStatus"), "'Playing'"));
  EXPECT_TRUE(has(s.property("Metadata"), "'mpris:length': <int64 3000000>"));
  s.call("org.mpris.MediaPlayer2.Player.Previous");
  EXPECT_TRUE(eventually([&] { return has(s.property("Metadata"), "'Track 1'"); }));
  EXPECT_TRUE(has(s.property("PlaybackStatus"), "'Playing'"));
  s.call("org.mpris.MediaPlayer2.Player.Pause");
  EXPECT_TRUE(eventually([&] { return has(s.property("PlaybackStatus"), "'Stopped'"); }));
  s.call("org.mpris.MediaPlayer2.Player.PlayPause");
  EXPECT_TRUE(eventually([&] { return has(s.property("PlaybackStatus"), "'Playing'"); }));
  s.call("org.mpris.MediaPlayer2.Player.Stop");
  EXPECT_TRUE(eventually([&] { return has(s.property("PlaybackStatus"), "'Stopped'"); }));

  // A second copy ends at once and leaves the name with the first.
  pid_t second = s.start({"RONDISK_DRIVE=" + image.sheet.string()});
  EXPECT_EQ(s.finish(second), 0);
  EXPECT_TRUE(has(s.property("PlaybackStatus"), "'Stopped'"));

  EXPECT_EQ(s.call("org.mpris.MediaPlayer2.Quit"), "()");
  EXPECT_EQ(s.finish(player), 0) << s.errors(player);
  EXPECT_EQ(s.errors(player), "");
}

// A call whose arguments are not its method's is refused as D-Bus bindings refuse it, and
// does nothing: Play with an argument does not play.
TEST(Mpris, CallsOfOtherArgumentsAreRefused) {
  DesktopSession s;
  ASSERT_TRUE(s.hasBus());
  auto image = s.writeDisc("Night Music", "The Quartet");
  pid_t player = s.start({"RONDISK_DRIVE=" + image.sheet.string()});
  ASSERT_TRUE(eventually([&] { return has(s.property("PlaybackStatus"), "'Stopped'"); })) << s.errors(player);
  const std::pair<const char*, std::vector<std::string>> calls[] = {
      {"org.mpris.MediaPlayer2.Player.Play", {"array:int32:1"}},
      {"org.mpris.MediaPlayer2.Player.Seek", {"string:abc"}},
      {"org.mpris.MediaPlayer2.Player.Seek", {}},
      {"org.mpris.MediaPlayer2.Raise", {"boolean:true"}},
      {"org.freedesktop.DBus.Properties.Get", {"int32:1", "int32:2"}},
      {"org.freedesktop.DBus.Properties.GetAll", {}},
  };
  for (const auto& [method, args] : calls) {
    std::string reply = s.send(method, args);
    EXPECT_TRUE(has(reply, "org.freedesktop.DBus.Error.InvalidArgs")) << method << ": " << reply;
  }
  EXPECT_TRUE(has(s.property("PlaybackStatus"), "'Stopped'"));
  // The right arguments still pass.
  EXPECT_TRUE(has(s.send("org.mpris.MediaPlayer2.Player.Seek", {"int64:0"}), "method return")) << "Seek(x)";
  EXPECT_TRUE(has(s.send("org.freedesktop.DBus.Properties.Get", {"string:org.mpris.MediaPlayer2", "string:Identity"}),
                  "Rondisk"));
  s.call("org.mpris.MediaPlayer2.Quit");
  EXPECT_EQ(s.finish(player), 0) << s.errors(player);
}

// What playerctl (as the desktop's player widgets) reads and sets: the player has no pause,
// so play-pause is play and stop; its one loop is the Repeat box; it has no shuffle and
// opens no URI.
TEST(Mpris, PlayerctlFindsWhatThePlayerCanDo) {
  DesktopSession s;
  ASSERT_TRUE(s.hasBus());
  if (s.playerctl({"--version"}).rfind("v", 0) != 0) GTEST_SKIP() << "no playerctl";
  auto image = s.writeDisc("Night Music", "The Quartet");
  pid_t player = s.start({"RONDISK_DRIVE=" + image.sheet.string()});
  ASSERT_TRUE(eventually([&] { return s.playerctl({"status"}) == "Stopped"; })) << s.errors(player);

  s.playerctl({"play-pause"});
  EXPECT_TRUE(eventually([&] { return s.playerctl({"status"}) == "Playing"; }));
  s.playerctl({"play-pause"});
  EXPECT_TRUE(eventually([&] { return s.playerctl({"status"}) == "Stopped"; })) << "play-pause while playing stops";
  EXPECT_EQ(s.property("CanPause"), "(<false>,)");

  EXPECT_EQ(s.playerctl({"loop"}), "None");
  const std::pair<const char*, const char*> loops[] = {
      {"Playlist", "Playlist"},
      {"Track", "Playlist"},  // in Normal mode the Repeat box repeats the disc
      {"None", "None"},
      {"Track", "Playlist"},
  };
  for (auto [set, reads] : loops) {
    s.playerctl({"loop", set});
    EXPECT_TRUE(eventually([&] { return s.playerctl({"loop"}) == reads; })) << set << ": " << s.playerctl({"loop"});
  }
  EXPECT_NE(s.call("org.freedesktop.DBus.Properties.Set", {"org.mpris.MediaPlayer2.Player", "LoopStatus", "<'Always'>"})
                .find("InvalidArgs"),
            std::string::npos);
  EXPECT_EQ(s.playerctl({"loop"}), "Playlist");

  std::string all = s.call("org.freedesktop.DBus.Properties.GetAll", {"org.mpris.MediaPlayer2.Player"});
  EXPECT_EQ(all.find("Shuffle"), std::string::npos) << all;
  EXPECT_NE(s.call("org.mpris.MediaPlayer2.Player.OpenUri", {"file:///tmp/x.cue"}).find("NotSupported"), std::string::npos);

  s.call("org.mpris.MediaPlayer2.Quit");
  EXPECT_EQ(s.finish(player), 0) << s.errors(player);
}

TEST(Mpris, EveryChangeIsAnnounced) {
  DesktopSession s;
  ASSERT_TRUE(s.hasBus());
  auto image = s.writeDisc("Night Music", "The Quartet");
  // The desktop listens before the player starts.
  std::string log = (s.dir() / "monitor.txt").string();
  // With exec, gdbus takes the shell's place and keeps its process id, so the SIGTERM at the end
  // reaches gdbus itself.
  std::string command = "DBUS_SESSION_BUS_ADDRESS='" + s.busAddress() + "' exec gdbus monitor --session -d " +
                        "org.mpris.MediaPlayer2.rondisk >'" + log + "' 2>&1";
  pid_t monitor = fork();
  ASSERT_GE(monitor, 0);
  if (monitor == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only if the shell could not be run. _exit keeps the child from running the test
    // program's exit handlers and flushing its copied output buffers.
    _exit(127);
  }
  pid_t player = s.start({"RONDISK_DRIVE=" + image.sheet.string()});
  ASSERT_TRUE(eventually([&] { return has(s.property("PlaybackStatus"), "'Stopped'"); }));
  s.call("org.mpris.MediaPlayer2.Player.Play");
  // gdbus goes on appending to the file, so each look reads it again from the start.
  auto logged = [&] {
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // The monitor logs signals, not the replies to property(), so the text proves that the change
  // was announced.
  EXPECT_TRUE(eventually([&] { return has(logged(), "'PlaybackStatus': <'Playing'>"); })) << logged();
  s.call("org.mpris.MediaPlayer2.Player.Next");
  EXPECT_TRUE(eventually([&] { return has(logged(), "'xesam:title': <'Track 2'>"); })) << logged();
  s.call("org.mpris.MediaPlayer2.Player.Stop");
  EXPECT_TRUE(eventually([&] { return has(logged(), "'PlaybackStatus': <'Stopped'>"); })) << logged();
  s.call("org.mpris.MediaPlayer2.Quit");
  EXPECT_EQ(s.finish(player), 0);
  // The monitor does not end by itself; finish() then reaps it, and its result does not matter.
  kill(monitor, SIGTERM);
  s.finish(monitor);
}

}  // namespace
