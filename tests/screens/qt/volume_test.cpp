// The media controls' Volume over a stand-in for the sound server's stream: it reads the
// stream's volume, 1.0 without one; a set reaches the stream clamped, and is refused
// without a stream or for what is not a number; a change calls the listener that wakes
// the loop, once per change; and the same over a private session bus.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/streamvolume.h"
#include "platform/winapi.h"
#include "screens/qt/mpris/mpris.h"
#include "screens/qt/mpris/playerstate.h"
#include "screens/qt/mpris/volume.h"
#include "support/privatebus.h"

namespace qttest {
namespace {

namespace sv = rd::audio::streamvolume;

// Takes what is set and reports it back, as the server's change event does.
class FakeStream final : public sv::Source {
 public:
  void setVolume(double linear) override {
    asked.push_back(linear);
    sv::report(linear);
  }
  std::vector<double> asked;
};

class Volume : public ::testing::Test {
 protected:
  void SetUp() override {
    sv::setListener([this] { ++heard_; });
  }
  void TearDown() override {
    sv::detach(&stream_);
    sv::setListener({});
  }
  double shown() const { return rd::qt::readPlayerState({}).volume; }

  FakeStream stream_;
  int heard_ = 0;
};

TEST_F(Volume, FollowsTheStreamAndIsOneWithout) {
  EXPECT_EQ(shown(), 1.0);
  sv::attach(&stream_);
  EXPECT_EQ(shown(), 1.0) << "a sink without a stream yet";
  sv::report(0.25);
  EXPECT_EQ(shown(), 0.25);
  EXPECT_EQ(heard_, 1);
  sv::report(0.25);
  EXPECT_EQ(heard_, 1) << "the same volume again is no change";
  sv::report(std::nullopt);  // the stream closed
  EXPECT_EQ(shown(), 1.0);
  EXPECT_EQ(heard_, 2);
  sv::report(0.5);
  sv::detach(&stream_);  // the sink is gone
  EXPECT_EQ(shown(), 1.0);
  EXPECT_EQ(heard_, 4);
}

TEST_F(Volume, SetsTheStreamClampedAndRefusesWithoutOne) {
  EXPECT_EQ(rd::qt::setPlayerVolume(0.5)->error.toStdString(), "org.freedesktop.DBus.Error.NotSupported");
  sv::attach(&stream_);
  EXPECT_TRUE(rd::qt::setPlayerVolume(0.5).has_value()) << "attached, but no stream plays";
  EXPECT_TRUE(stream_.asked.empty());

  sv::report(1.0);
  const std::pair<double, double> cases[] = {{0.5, 0.5}, {0.0, 0.0}, {-0.3, 0.0}, {1.7, 1.0}, {0.125, 0.125}};
  for (auto [set, reaches] : cases) {
    EXPECT_FALSE(rd::qt::setPlayerVolume(set).has_value()) << set;
    ASSERT_FALSE(stream_.asked.empty());
    EXPECT_EQ(stream_.asked.back(), reaches) << set;
    EXPECT_EQ(shown(), reaches) << set;
  }
  std::size_t before = stream_.asked.size();
  for (const QVariant& wrong : {QVariant(QStringLiteral("0.5")), QVariant(std::nan("")), QVariant(1)})
    EXPECT_EQ(rd::qt::setPlayerVolume(wrong)->error.toStdString(), "org.freedesktop.DBus.Error.InvalidArgs")
        << wrong.toString().toStdString();
  EXPECT_EQ(stream_.asked.size(), before);
}

// The same over the bus: Get reads the stream's volume, Set reaches it, and a change the
// stream reports is announced with PropertiesChanged.
TEST_F(Volume, TheBusReadsSetsAndHearsTheStreamsVolume) {
  testbus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
  // Before the first use of the session bus in this process.
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  HANDLE first = CreateMutexA(nullptr, FALSE, "RondiskVolumeTest");
  ASSERT_NE(first, nullptr);
  sv::attach(&stream_);
  sv::report(0.25);
  {
    rd::qt::Mpris mpris({});
    mpris.update();
    QDBusConnection peer = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "peer");
    ASSERT_TRUE(peer.isConnected());
    const QString service = "org.mpris.MediaPlayer2.rondisk", path = "/org/mpris/MediaPlayer2";
    const QString properties = "org.freedesktop.DBus.Properties", player = "org.mpris.MediaPlayer2.Player";
    // Without a slot of our own: the signal starts a timer that never fires.
    QTimer heard;
    heard.setInterval(1000000);
    ASSERT_TRUE(peer.connect(service, path, properties, "PropertiesChanged", &heard, SLOT(start())));
    auto call = [&](const QString& member, const QList<QVariant>& args) {
      QDBusMessage m = QDBusMessage::createMethodCall(service, path, properties, member);
      m.setArguments(args);
      QDBusPendingCall pending = peer.asyncCall(m);
      EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 10000));
      return pending.reply();
    };
    auto volume = [&] {
      QDBusMessage reply = call("Get", {player, "Volume"});
      return qdbus_cast<QDBusVariant>(reply.arguments().value(0)).variant().toDouble();
    };
    EXPECT_EQ(volume(), 0.25);

    QDBusMessage set = call("Set", {player, "Volume", QVariant::fromValue(QDBusVariant(0.75))});
    EXPECT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    ASSERT_FALSE(stream_.asked.empty());
    EXPECT_EQ(stream_.asked.back(), 0.75);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      mpris.update();
      return heard.isActive();
    }, 10000)) << "no PropertiesChanged";
    EXPECT_EQ(volume(), 0.75);

    sv::report(std::nullopt);  // the stream closed
    EXPECT_EQ(volume(), 1.0);
    set = call("Set", {player, "Volume", QVariant::fromValue(QDBusVariant(0.5))});
    EXPECT_EQ(set.errorName().toStdString(), "org.freedesktop.DBus.Error.NotSupported");
    QDBusConnection::disconnectFromBus("peer");
  }
  CloseHandle(first);
}

}  // namespace
}  // namespace qttest
