// What the platform could not do of what the user set up (no such drive, no sound) is said
// once, in the user's words first and the technical detail after: as a desktop notification
// where a notification server runs on the session bus (the program's desktop entry, an
// urgency), else as one line on standard error. Without a session bus the player says
// nothing of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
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
    QVariantMap hints = qdbus_cast<QVariantMap>(args.value(6));
    shown.push_back({args.value(0).toString(), args.value(3).toString(), args.value(4).toString(),
                     hints.value("desktop-entry").toString(), hints.value("urgency")});
    return connection.send(message.createReply(QVariant(static_cast<uint>(shown.size()))));
  }
  struct Shown {
    QString app, summary, body, desktopEntry;
    QVariant urgency;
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
  std::string words;   // the notice's summary, first in the line
  std::string detail;  // in the body, and in the line after the words
};

TEST(Notices, TheDrivesProblemIsANotificationWhereOneRunsElseOneLine) {
  app();
  const Case cases[] = {
      {"RONDISK_DRIVE", {"RONDISK_DRIVE=/nonexistent/disc.cue"}, {},
       "No disc image /nonexistent/disc.cue: playing the demo disc instead", "RONDISK_DRIVE=/nonexistent/disc.cue: No such file or directory"},
      {"the command line", {}, {"cdda://rondisk-none/"}, "No CD drive /dev/rondisk-none: playing the demo disc instead",
       "the drive /dev/rondisk-none of the command line: No such file or directory"},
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
      const Server::Shown& shown = server.shown[0];
      EXPECT_EQ(shown.app, "Rondisk");
      EXPECT_EQ(shown.summary.toStdString(), c.words);
      EXPECT_EQ(shown.body.toStdString(), c.detail);
      // Grouped as the program's, and worth a look but not an alarm.
      EXPECT_EQ(shown.desktopEntry, "rondisk");
      EXPECT_EQ(shown.urgency.metaType(), QMetaType::fromType<uchar>()) << "a byte, as the servers read it";
      EXPECT_EQ(shown.urgency.toInt(), 1);
      EXPECT_EQ(s.errors(pid).find(c.words), std::string::npos) << s.errors(pid);
      bus.unregisterService("org.freedesktop.Notifications");
      QDBusConnection::disconnectFromBus("notices");
    }
    {
      DesktopSession s;  // a bus without a notification server
      pid_t pid = -1;
      EXPECT_EQ(runToScreenshot(s, c.env, c.args, &pid), 0);
      std::string errors = s.errors(pid);
      std::string line = "rondisk: " + c.words + " (" + c.detail;
      auto first = errors.find(line);
      ASSERT_NE(first, std::string::npos) << errors;
      EXPECT_EQ(errors.find(c.words, first + line.size()), std::string::npos) << "said twice: " << errors;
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
