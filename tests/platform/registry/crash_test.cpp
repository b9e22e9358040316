// A process killed with SIGKILL in the middle of its writes leaves a file that parses and
// holds every write that had returned.
#include "platform/registry/regedit4.h"
#include "registry_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

// Forks a writer that stores numbered values and reports each one through a pipe, kills it after a
// set number of reports, then checks the file it left. The parent first parses the file directly,
// then reads every reported value back through the registry calls. Writer and checker both build
// the text here, so the number alone is enough to know what must be stored.
std::string textOf(int i) { return "write number " + std::to_string(i) + " \"quoted\" \\ done"; }

// Leaves only through _exit, so the forked child never runs the parent's test teardown or exit
// handlers. The codes 2, 3 and 4 tell which step failed.
[[noreturn]] void writeUntilKilled(int report) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    _exit(2);
  for (std::int32_t i = 0; i < 1000000; ++i) {
    std::string name = "Value" + std::to_string(i);
    std::string text = textOf(i);
    if (RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1)) != ERROR_SUCCESS ||
        RegSetValueExA(key, "Last", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i) != ERROR_SUCCESS)
      _exit(3);
    // Sent only after both values were set, so a number in the pipe stands for finished writes.
    if (write(report, &i, sizeof i) != sizeof i) _exit(4);
  }
  _exit(0);
}

TEST_F(RegistryTest, KilledMidWayKeepsEveryReportedWrite) {
  for (std::size_t killAfter : {1u, 60u, 250u}) {
    SCOPED_TRACE(testing::Message() << "killed after " << killAfter << " reported writes");
    fs::remove(file_);
    rd::registry::reset();

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeUntilKilled(fds[1]);
    }
    // With the parent's copy of the write end closed, read meets the end of the pipe once the
    // child is dead; otherwise the draining loop below would wait forever.
    close(fds[1]);

    std::vector<std::int32_t> reported;
    std::int32_t n;
    while (reported.size() < killAfter && read(fds[0], &n, sizeof n) == sizeof n) reported.push_back(n);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports already in the pipe were returned writes too.
    while (read(fds[0], &n, sizeof n) == sizeof n) reported.push_back(n);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
    ASSERT_GE(reported.size(), killAfter);

    rd::registry::Tree parsed;
    auto outcome = rd::registry::parseRegedit4(fileText(), parsed);
    ASSERT_TRUE(outcome.ok) << "line " << outcome.badLine << ": " << outcome.reason;

    rd::registry::reset();
    HKEY key = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk", KEY_READ);
    for (std::int32_t i : reported) {
      ASSERT_EQ(query(key, ("Value" + std::to_string(i)).c_str()), (Read{REG_SZ, bytes(textOf(i) + '\0')}))
          << "write " << i;
    }
    auto last = query(key, "Last");
    ASSERT_TRUE(last && last->data.size() == 4);
    std::int32_t lastWritten;
    std::memcpy(&lastWritten, last->data.data(), 4);
    // May be ahead by one: a kill after Last was set to 61 but before its report leaves 60 as the
    // last number reported.
    EXPECT_GE(lastWritten, reported.back());
    RegCloseKey(key);
  }
}

}  // namespace
