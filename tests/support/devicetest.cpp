#include "devicetest.h"

#include "platform/api/user.h"
#include "platform/mci/cdaudio.h"

namespace {

INT_PTR quietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Never shown: it only receives what is posted to it.
const DLGTEMPLATE kNotifyWindow{0, "notified", nullptr, 0, 0, 10, 10, 0, 0, nullptr, 0, nullptr, 0};

// Moves what the platform's queue holds into `into`. A paint would stay in the queue until
// it is done; no window here is shown, so none comes.
void takePosted(std::vector<Posted>& into) {
  MSG m{};
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_PAINT)
    into.push_back({m.hwnd, m.message, m.wParam, m.lParam});
}

}  // namespace

void DeviceTest::SetUp() {
  rd::mci::resetDevice();
  std::vector<Posted> earlier;  // left by an earlier test
  takePosted(earlier);
  window = CreateDialogIndirectParamA(nullptr, &kNotifyWindow, nullptr, quietProc, 0);
  ASSERT_TRUE(window);
}

void DeviceTest::TearDown() {
  rd::mci::resetDevice();
  if (window) DestroyWindow(window);
  window = nullptr;
}

std::vector<Posted>& DeviceTest::postedMessages() {
  takePosted(posted_);
  return posted_;
}

std::vector<WPARAM> DeviceTest::notifications() {
  std::vector<WPARAM> codes;
  for (const Posted& p : postedMessages()) {
    EXPECT_EQ(p.msg, MM_MCINOTIFY);
    EXPECT_EQ(p.hwnd, window);
    codes.push_back(p.wParam);
  }
  return codes;
}

std::string DeviceTest::send(const std::string& command, UINT bufferSize) {
  std::vector<char> buf(bufferSize + 1, 'x');
  MCIERROR e = mciSendStringA(command.c_str(), buf.data(), bufferSize, nullptr);
  EXPECT_EQ(e, 0u) << command;
  return std::string(buf.data());
}
