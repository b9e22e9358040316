// The lazy screen: until something needs the real screen it answers the early size and
// work area and keeps what changed; the real one, once started, is told all of it in order
// and gets the wakes it missed, and windows placed on an early work area that turns out
// wrong are kept on the real one.
#include "screens/qt/lazyscreen.h"

#include <memory>

#include "support/windowtest.h"
#include "platform/user/view.h"

namespace {

using rd::Change;

// The real screen's stand-in: what it was told, and a work area of its own.
struct Real final : rd::Screen {
  // Kept in the order told, so a test can check which change came first.
  std::vector<std::pair<HWND, Change>> changes;
  int trays = 0, waits = 0, wakes = 0;
  RECT work{0, 0, 1024, 768};
  void changed(HWND window, Change what) override { changes.emplace_back(window, what); }
  void trayChanged() override { ++trays; }
  void wait(std::optional<rd::Millis>) override { ++waits; }
  void wake() override { ++wakes; }
  RECT workArea() const override { return work; }
  // Deliberately unlike the early units: a dialog unit is a quarter of the base width and an
  // eighth of the base height, so a place of 600, 400 is 900, 650 pixels with units of 6 by 13,
  // but 1050, 750 with these.
  SIZE dialogBaseUnits(const std::string&, int) const override { return {7, 15}; }
};

const DLGTEMPLATE kPlayer = {1, "player", "Player", 600, 400, 100, 40, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
                             "MS Sans Serif", 8, nullptr, 0};

class LazyScreenTest : public rd::test::WindowTest {
 protected:
  // The Real exists before it is started, so a test can set its work area first. A lambda that
  // held the unique_ptr itself could not be copied; the shared holder makes it copyable. Moving
  // the Real out leaves real_ valid, since only its ownership changes, but the holder can hand it
  // out just once.
  void SetUp() override {
    WindowTest::SetUp();
    auto real = std::make_shared<std::unique_ptr<Real>>(std::make_unique<Real>());
    real_ = real->get();
    lazy_ = std::make_unique<rd::qt::LazyScreen>(rd::qt::EarlyDesktop{SIZE{1024, 768}, RECT{0, 0, 1024, 768}},
                                                 [this, real] {
                                                   ++starts_;
                                                   return std::unique_ptr<rd::Screen>(std::move(*real));
                                                 });
    rd::setScreen(lazy_.get());
  }
  // The order matters: the dialog goes while the lazy screen is still installed, and the base
  // class's screen is put back before the lazy one is deleted, so the installed pointer never
  // dangles. IsWindow covers tests that opened no dialog.
  void TearDown() override {
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    rd::setScreen(&screen_);
    lazy_.reset();
    WindowTest::TearDown();
  }
  HWND open() { return dialog_ = CreateDialogIndirectParamA(nullptr, &kPlayer, nullptr, nullptr, 0); }

  std::unique_ptr<rd::qt::LazyScreen> lazy_;
  // Not owned: first the holder in SetUp has the Real, then whoever took it from the start
  // function.
  Real* real_ = nullptr;
  int starts_ = 0;
  HWND dialog_ = nullptr;
};

TEST_F(LazyScreenTest, ADialogOpensWithoutTheRealScreenWhichLaterHearsAllInOrder) {
  HWND dialog = open();
  ShowWindow(dialog, SW_SHOW);
  SetWindowTextA(dialog, "Playing");
  lazy_->trayChanged();
  EXPECT_EQ(starts_, 0);
  // Answered from the early size; the check after it shows that asking started nothing.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(starts_, 0);

  // The first wait starts the real screen, passes on the tray change from before, and then reaches
  // it as a wait itself.
  lazy_->wait(std::nullopt);
  ASSERT_EQ(starts_, 1);
  EXPECT_EQ(real_->waits, 1);
  EXPECT_EQ(real_->trays, 1);
  ASSERT_FALSE(real_->changes.empty());
  EXPECT_EQ(real_->changes.front(), std::make_pair(dialog, Change::Created));
  // The position of the dialog's first change of this kind, or -1 if there was none.
  auto at = [&](Change what) {
    for (std::size_t i = 0; i < real_->changes.size(); ++i)
      if (real_->changes[i].first == dialog && real_->changes[i].second == what) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(at(Change::Shown), at(Change::Text));
  // From now on straight to the real screen.
  std::size_t told = real_->changes.size();
  SetWindowTextA(dialog, "Stopped");
  EXPECT_GT(real_->changes.size(), told);
  // A second wait must not run the start function again, as its Real is already handed over.
  lazy_->wait(std::nullopt);
  EXPECT_EQ(starts_, 1);
}

TEST_F(LazyScreenTest, WhatNeedsTheRealScreenStartsIt) {
  struct Case {
    const char* what;
    std::function<void(rd::Screen&)> ask;
    bool starts;
  };
  const Case cases[] = {
      {"the template font's units", [](rd::Screen& s) { s.dialogBaseUnits("MS Sans Serif", 8); }, false},
      {"the work area", [](rd::Screen& s) { s.workArea(); }, false},
      {"a changed window", [](rd::Screen& s) { s.changed(nullptr, Change::Text); }, false},
      {"another font's units", [](rd::Screen& s) { s.dialogBaseUnits("Arial", 10); }, true},
      {"the menu bar's height", [](rd::Screen& s) { s.menuBarHeight(); }, true},
      {"a popup menu", [](rd::Screen& s) { s.menuOpened(nullptr, 0, 0, 0, nullptr); }, true},
      {"a flash", [](rd::Screen& s) { s.flash(nullptr); }, true},
      {"a wait", [](rd::Screen& s) { s.wait(std::nullopt); }, true},
  };
  // Each case gets its own lazy screen, because a start is not undone and would hide what the next
  // case does. It is asked directly and never installed with setScreen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set only when the start function runs, and then only compared with null. Declared before the
    // lazy screen, so it outlives the lambda that refers to it.
    Real* real = nullptr;
    rd::qt::LazyScreen lazy(rd::qt::EarlyDesktop{SIZE{800, 600}, RECT{0, 0, 800, 600}}, [&real] {
      auto r = std::make_unique<Real>();
      real = r.get();
      return std::unique_ptr<rd::Screen>(std::move(r));
    });
    c.ask(lazy);
    EXPECT_EQ(real != nullptr, c.starts);
    EXPECT_EQ(lazy.hasStarted(), c.starts);
  }
}

TEST_F(LazyScreenTest, AWakeBeforeTheStartEndsTheFirstWait) {
  // A wake alone starts nothing; it is kept and handed over once at the start. The second wake
  // then goes straight through, which makes two and not three.
  lazy_->wake();
  EXPECT_EQ(starts_, 0);
  lazy_->started();
  EXPECT_EQ(real_->wakes, 1);
  lazy_->wake();
  EXPECT_EQ(real_->wakes, 2);
}

TEST_F(LazyScreenTest, AWindowPlacedOnAWrongEarlyWorkAreaIsKeptOnTheRealOne) {
  // 600, 400 dialog units are 900, 650 pixels: kept within 1024 by 768 at 874, 650.
  HWND dialog = open();
  // A copy, since the window's own rectangle changes when the start moves it.
  RECT early = rd::user::view(dialog)->rect;
  EXPECT_EQ(early.left, 874);
  EXPECT_EQ(early.top, 650);
  // Changed after the dialog was placed but before the start: 874, 650 now lies outside, so the
  // window must move to the lower right corner, 800, 600, with its size unchanged.
  real_->work = RECT{0, 30, 800, 600};
  lazy_->started();
  RECT now = rd::user::view(dialog)->rect;
  EXPECT_EQ(now.right, 800);
  EXPECT_EQ(now.bottom, 600);
  EXPECT_EQ(now.right - now.left, early.right - early.left);
  EXPECT_EQ(now.bottom - now.top, early.bottom - early.top);
}

// The counterpart: the Real's default work area equals the early one, so the start has no reason
// to move anything.
TEST_F(LazyScreenTest, AWindowOnTheRightEarlyWorkAreaStaysWhereItIs) {
  HWND dialog = open();
  RECT early = rd::user::view(dialog)->rect;
  lazy_->started();
  RECT now = rd::user::view(dialog)->rect;
  EXPECT_EQ(now.left, early.left);
  EXPECT_EQ(now.top, early.top);
}

}  // namespace
