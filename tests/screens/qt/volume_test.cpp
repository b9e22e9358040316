// The media controls' Volume over a stand-in for the sound server's stream: it reads the
// stream's volume, 1.0 without one; a set reaches the stream clamped, and is refused
// without a stream or for what is not a number; a change calls the listener that wakes
// the loop, once per change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/streamvolume.h"
#include "screens/qt/mpris/playerstate.h"
#include "screens/qt/mpris/volume.h"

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

}  // namespace
}  // namespace qttest
