// The headless screen: no pixels, fixed metrics (8-point MS Sans Serif at 96 dpi gives
// dialog base units of 6 x 13), and a wait that hands control to whoever drives it: the
// scenario runner reads its next line there.
#pragma once

#include <functional>

#include "platform/user/screen.h"

namespace rd {

class HeadlessScreen final : public Screen {
 public:
  using WaitHandler = std::function<void(std::optional<Millis> deadline)>;

  explicit HeadlessScreen(WaitHandler onWait) : onWait_(std::move(onWait)) {}

  void changed(HWND window, Change what) override {
    if (onChange_) onChange_(window, what);
  }
  void wait(std::optional<Millis> deadline) override { onWait_(deadline); }
  SIZE screenSize() const override { return size_; }
  SIZE dialogBaseUnits(const std::string&, int) const override { return {6, 13}; }
  int menuBarHeight() const override { return 19; }

  void setScreenSize(SIZE size) { size_ = size; }
  void setChangeListener(std::function<void(HWND, Change)> listener) { onChange_ = std::move(listener); }

 private:
  WaitHandler onWait_;
  std::function<void(HWND, Change)> onChange_;
  SIZE size_{1024, 768};
};

}  // namespace rd
