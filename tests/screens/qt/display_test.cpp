// The Wayland display check on sockets of the test's own: one that answers the sync
// request, one that takes the connection and stays silent, and none at all. Which of
// Qt's platforms the whole check finds, and what it says of one Qt has not.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/environment.h"
#include "screens/qt/display.h"

namespace {

using namespace std::chrono_literals;

class WaylandSocket {
 public:
  explicit WaylandSocket(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
  }
  ~WaylandSocket() { close(fd_); }
  // Reads one request and answers with an event of 8 bytes, as a compositor would.
  std::thread answerOnce() const {
    return std::thread([fd = fd_] {
      int client = accept(fd, nullptr, nullptr);
      char request[12];
      if (recv(client, request, sizeof request, MSG_WAITALL) == sizeof request) {
        const std::uint32_t done[2] = {2, 8u << 16};
        send(client, done, sizeof done, MSG_NOSIGNAL);
      }
      close(client);
    });
  }

 private:
  int fd_;
};

TEST(DisplayCheck, AWaylandDisplayMustAnswer) {
  char pattern[] = "/tmp/rondisk-wayland-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::filesystem::path dir = pattern;
  std::string why;

  WaylandSocket answering((dir / "answers").string());
  std::thread compositor = answering.answerOnce();
  EXPECT_TRUE(rd::qt::waylandAnswers((dir / "answers").string(), 5s, why)) << why;
  compositor.join();

  WaylandSocket silent((dir / "silent").string());
  EXPECT_FALSE(rd::qt::waylandAnswers((dir / "silent").string(), 200ms, why));
  EXPECT_EQ(why, "does not answer");

  EXPECT_FALSE(rd::qt::waylandAnswers((dir / "none").string(), 200ms, why));
  EXPECT_NE(why.find("cannot be opened"), std::string::npos) << why;
  std::filesystem::remove_all(dir);
}

TEST(DisplayCheck, NamesThePlatformsQtHasForOneItHasNot) {
  const rd::Environment before = rd::environment();
  struct Case {
    const char* platform;
    std::vector<std::string> said;  // empty: it can start
  };
  // Every installed platform is listed for the one Qt has not, though the check found the
  // others by their plugin's name alone.
  const Case cases[] = {
      {"offscreen", {}},
      {"minimal;offscreen", {}},
      {"nosuch", {"QT_QPA_PLATFORM=nosuch cannot start", "Qt has no platform \"nosuch\"", "offscreen", "xcb"}},
      {"offscreen;nosuch", {}},
      {"nosuch;offscreen", {}},
      {"xcb", {"DISPLAY is not set"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    rd::setVariable(&rd::Environment::qtPlatform, c.platform);
    rd::setVariable(&rd::Environment::display, "");
    std::string said = rd::qt::displayProblem();
    if (c.said.empty()) {
      EXPECT_EQ(said, "");
    }
    for (const std::string& words : c.said) EXPECT_NE(said.find(words), std::string::npos) << said;
  }
  rd::setVariable(&rd::Environment::qtPlatform, before.qtPlatform);
  rd::setVariable(&rd::Environment::display, before.display);
}

}  // namespace
