// The cdaudio device as its tests see it: a fresh device for each test, a hidden window of
// the platform for its notifications, what the platform's queue holds (read with
// PeekMessageA, as a program reads it), and string commands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/mci.h"
#include "platform/api/messages.h"

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:  // for the tables of cases that act on the fixture
  // Everything posted since the test began (or since clear()), oldest first. Reading moves
  // the messages from the platform's queue into this record.
  std::vector<Posted>& postedMessages();
  // The notification codes posted so far, in order; each must be an MM_MCINOTIFY to `window`.
  std::vector<WPARAM> notifications();
  // A string command that must succeed, and its reply.
  std::string send(const std::string& command, UINT bufferSize = 256);

  HWND window = nullptr;

 private:
  std::vector<Posted> posted_;
};
