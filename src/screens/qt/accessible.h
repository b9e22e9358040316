// Assistive technology (AT-SPI through Qt's accessibility) sees the program's windows as
// Windows' accessibility shows them: a dialog with its controls in template order, each
// with the role and name Windows gives it (its text without the &, or for an edit, a
// list or a combo box the text of the label before it), its state from the window layer
// (checked, focused, disabled, the selected line), and a list's lines and a combo box's
// entries as its children.
#pragma once

#include "platform/api/types.h"
#include "platform/user/screen.h"

namespace rd::qt {

// Installs the interfaces for the program's windows (once per process).
void installAccessibility();
// Tells assistive technology what changed in a window (names, values, states and
// selections), `changes` holding a bit for each rd::Change (1 << what); the Qt focus,
// which follows the platform's, announces itself.
void announce(HWND window, unsigned changes);
// At each wait: tells assistive technology when the button given as pressed while
// something holds (accessiblenames.h) changed its pressed state.
void announcePressed();

}  // namespace rd::qt
