// The messages of a click on a button, in order: the parent hears of the press, the
// button takes the focus (and the capture) on the press, and the release lets the capture
// go before the parent gets BN_CLICKED; a release outside the button clicks nothing.
#include "ordertest.h"

namespace {

using namespace rd::test;

// Runs clicks and a Space key against the order-test dialog and compares the full message log with
// an expected list. The test hands one table to check(), where each row gives a description, the
// control that has the focus at the start, the input to feed and the lines expected in order.
// Because order is the point, a message that moves, appears or goes missing is a change of
// behaviour.
class ButtonOrderTest : public OrderTest {};

// The first two rows differ only in where the focus starts: when the push button has it already,
// the three focus lines drop out and the rest is the same. Leaving the edit adds an EN_KILLFOCUS
// command to the dialog, while leaving the push button for the check box adds none. The row
// released outside still loses the capture but ends there, without BN_CLICKED.
TEST_F(ButtonOrderTest, AClickAndItsKeys) {
  check({
      {"a click on a push button, the focus on the edit", kOrderEdit,
       {down(kOrderPush, middle()), up(kOrderPush, middle())},
       {"sent dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "dialog-default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "posted push WM_LBUTTONDOWN",
        "sent edit WM_KILLFOCUS push",
        "sent dlg WM_COMMAND edit EN_KILLFOCUS",
        "sent push WM_SETFOCUS edit",
        "posted push WM_LBUTTONUP",
        "sent push WM_CAPTURECHANGED none",
        "sent dlg WM_COMMAND push BN_CLICKED"}},
      {"a click on the focused push button", kOrderPush,
       {down(kOrderPush, middle()), up(kOrderPush, middle())},
       {"sent dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "dialog-default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "posted push WM_LBUTTONDOWN",
        "posted push WM_LBUTTONUP",
        "sent push WM_CAPTURECHANGED none",
        "sent dlg WM_COMMAND push BN_CLICKED"}},
      {"a click on an auto check box", kOrderPush,
       {down(kOrderCheck, middle()), up(kOrderCheck, middle())},
       {"sent dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "dialog-default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "posted check WM_LBUTTONDOWN",
        "sent push WM_KILLFOCUS check",
        "sent check WM_SETFOCUS push",
        "posted check WM_LBUTTONUP",
        "sent check WM_CAPTURECHANGED none",
        "sent dlg WM_COMMAND check BN_CLICKED"}},
      {"a press on a push button released outside it", kOrderEdit,
       {down(kOrderPush, middle()), up(kOrderPush, outside())},
       {"sent dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "dialog-default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "posted push WM_LBUTTONDOWN",
        "sent edit WM_KILLFOCUS push",
        "sent dlg WM_COMMAND edit EN_KILLFOCUS",
        "sent push WM_SETFOCUS edit",
        "posted push WM_LBUTTONUP",
        "sent push WM_CAPTURECHANGED none"}},
      {"Space on the focused push button", kOrderPush,
       {key(VK_SPACE)},
       {"posted push WM_KEYDOWN VK_SPACE",
        "sent push WM_GETDLGCODE VK_SPACE",
        "default push WM_KEYDOWN VK_SPACE",
        "posted push WM_CHAR VK_SPACE",
        "sent push WM_GETDLGCODE VK_SPACE",
        "sent dlg WM_COMMAND push BN_CLICKED",
        "posted push WM_KEYUP VK_SPACE",
        "default push WM_KEYUP VK_SPACE"}},
  });
}

}  // namespace
