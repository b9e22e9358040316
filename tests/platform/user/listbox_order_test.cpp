// The messages of the list box's selection, in order: a press takes the focus, selects
// the line and takes the capture; the release lets the capture go, then LBN_SELCHANGE. A
// key that moves the selection sends LBN_SELCHANGE at once, after the dialog asked the
// list what it wants (WM_GETDLGCODE).
#include "ordertest.h"

namespace {

using namespace rd::test;

class ListBoxOrderTest : public OrderTest {};

TEST_F(ListBoxOrderTest, SelectionByMouseAndByKey) {
  check({
      {"a click on a line, the focus on the edit", kOrderEdit,
       {down(kOrderList, line(1)), up(kOrderList, line(1))},
       {"sent dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "dialog-default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "posted list WM_LBUTTONDOWN",
        "sent edit WM_KILLFOCUS list",
        "sent dlg WM_COMMAND edit EN_KILLFOCUS",
        "sent list WM_SETFOCUS edit",
        "sent dlg WM_COMMAND list LBN_SETFOCUS",
        "posted list WM_LBUTTONUP",
        "sent list WM_CAPTURECHANGED none",
        "default list WM_CAPTURECHANGED none",
        "sent dlg WM_COMMAND list LBN_SELCHANGE"}},
      {"a double click on a line of the focused list", kOrderList,
       {down(kOrderList, line(1)), up(kOrderList, line(1)), down(kOrderList, line(1), true), up(kOrderList, line(1))},
       {"sent dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "dialog-default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "posted list WM_LBUTTONDOWN",
        "posted list WM_LBUTTONUP",
        "sent list WM_CAPTURECHANGED none",
        "default list WM_CAPTURECHANGED none",
        "sent dlg WM_COMMAND list LBN_SELCHANGE",
        "sent dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "dialog-default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "default dlg WM_PARENTNOTIFY WM_LBUTTONDOWN",
        "posted list WM_LBUTTONDBLCLK",
        "sent dlg WM_COMMAND list LBN_DBLCLK",
        "posted list WM_LBUTTONUP"}},
      {"Down", kOrderList,
       {key(VK_DOWN)},
       {"posted list WM_KEYDOWN VK_DOWN",
        "sent list WM_GETDLGCODE VK_DOWN",
        "sent dlg WM_COMMAND list LBN_SELCHANGE",
        "posted list WM_KEYUP VK_DOWN",
        "default list WM_KEYUP VK_DOWN"}},
      {"a typed letter", kOrderList,
       {typed('t')},
       {"posted list WM_KEYDOWN T",
        "sent list WM_GETDLGCODE T",
        "default list WM_KEYDOWN T",
        "posted list WM_CHAR t",
        "sent list WM_GETDLGCODE t",
        "sent dlg WM_COMMAND list LBN_SELCHANGE",
        "posted list WM_KEYUP T",
        "default list WM_KEYUP T"}},
  });
}

}  // namespace
