// Buttons as Win32 makes them behave: auto buttons change state before they tell.
#include <string>

#include "controls.h"
#include "platform/user/input.h"
#include "platform/user/view.h"

namespace {

using namespace controlstest;

TEST_F(ControlsTest, AutoButtonsChangeStateBeforeTheyTellTheParent) {
  struct Case {
    int click;
    std::string seenAtClick;
  };
  // Radios of one group uncheck each other; a radio clicked again still notifies.
  for (const Case& c : {Case{kRadioB, "0100"}, Case{kRadioC, "0010"}, Case{kRadioC, "0010"}, Case{kCheck, "0011"},
                        Case{kCheck, "0010"}}) {
    notes.clear();
    ASSERT_TRUE(rd::input::click(item(c.click)));
    pump();
    ASSERT_EQ(notesOf(c.click).size(), 1u);
    EXPECT_EQ(notesOf(c.click)[0].code, BN_CLICKED);
    EXPECT_EQ(notesOf(c.click)[0].seen, c.seenAtClick) << "click on " << c.click;
  }
}

}  // namespace
