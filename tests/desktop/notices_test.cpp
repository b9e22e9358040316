// What the platform could not do of what the user set up (no such drive, no sound) is said
// once: as a desktop notification where a notification server runs on the session bus,
// else as one line on standard error. Without a session bus the player says nothing of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <memory>

#include "session.h"

namespace {

// A notification server of the desktop that keeps what it was asked to show.
class Server final : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "Notify") return false;
    auto args = message.arguments();
    shown.push_back({args.value(0).toString(), args.value(3).toString(), args.value(4).toString()});
    return connection.send(message.createReply(QVariant(static_cast<uint>(shown.size()))));
  }
  struct Shown {
    QString app, summary, body;
  };
  std::vector<Shown> shown;
};

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "desktop_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// Runs the player until it quits by itself after its screenshot, serving the bus meanwhile.
int runToScreenshot(DesktopSession& s, std::vector<std::string> env, const std::vector<std::string>& args, pid_t* pid) {
  env.push_back("RONDISK_SCREENSHOT=" + (s.dir() / "shot.png").string());
  env.push_back("RONDISK_SCREENSHOT_DELAY=300");
  *pid = s.start(env, args);
  int code = -1;
  eventually([&] {
    app().processEvents();
    int status = 0;
    if (waitpid(*pid, &status, WNOHANG) != *pid) return false;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  });
  return code;
}

struct Case {
  const char* name;
  std::vector<std::string> env;
  std::vector<std::string> args;
  std::string said;  // in the notice and the line
};

TEST(Notices, TheDrivesProblemIsANotificationWhereOneRunsElseOneLine) {
  app();
  const Case cases[] = {
      {"RONDISK_DRIVE", {"RONDISK_DRIVE=/nonexistent/disc.cue"}, {}, "RONDISK_DRIVE=/nonexistent/disc.cue"},
      {"the command line", {}, {"cdda://rondisk-none/"}, "the drive /dev/rondisk-none of the command line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      DesktopSession s;
      ASSERT_TRUE(s.hasBus());
      QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(s.busAddress()), "notices");
      Server server;
      ASSERT_TRUE(bus.registerVirtualObject("/org/freedesktop/Notifications", &server, QDBusConnection::SingleNode));
      ASSERT_TRUE(bus.registerService("org.freedesktop.Notifications"));
      pid_t pid = -1;
      EXPECT_EQ(runToScreenshot(s, c.env, c.args, &pid), 0);
      ASSERT_EQ(server.shown.size(), 1u);
      EXPECT_EQ(server.shown[0].app, "Rondisk");
      EXPECT_NE(server.shown[0].body.indexOf(QString::fromStdString(c.said)), -1) << server.shown[0].body.toStdString();
      EXPECT_NE(server.shown[0].body.indexOf("playing the demo disc"), -1);
      EXPECT_EQ(s.errors(pid).find(c.said), std::string::npos) << s.errors(pid);
      bus.unregisterService("org.freedesktop.Notifications");
      QDBusConnection::disconnectFromBus("notices");
    }
    {
      DesktopSession s;  // a bus without a notification server
      pid_t pid = -1;
      EXPECT_EQ(runToScreenshot(s, c.env, c.args, &pid), 0);
      std::string errors = s.errors(pid);
      auto first = errors.find(c.said);
      EXPECT_NE(first, std::string::npos) << errors;
      EXPECT_EQ(errors.find(c.said, first + 1), std::string::npos) << "said twice: " << errors;
    }
  }
}

TEST(Notices, WithoutASessionBusThePlayerRunsOnWithoutAWord) {
  DesktopSession s;
  pid_t pid = s.start({"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus", "RONDISK_DRIVE=demo",
                       "RONDISK_AUDIO=null", "RONDISK_SCREENSHOT=" + (s.dir() / "shot.png").string(),
                       "RONDISK_SCREENSHOT_DELAY=300"});
  EXPECT_EQ(s.finish(pid), 0);
  std::string errors = s.errors(pid);
  // Only the screenshot's own line.
  EXPECT_EQ(errors.find("\n"), errors.rfind("\n")) << errors;
  EXPECT_NE(errors.find("screenshot saved"), std::string::npos) << errors;
}

}  // namespace
