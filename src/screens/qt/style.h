// Qt's own "Windows" style (the Windows 95 look of the program's time), with mnemonics
// always underlined, and controls that the platform keeps enabled drawn enabled while
// their window is disabled behind a modal dialog.
#pragma once

#include <QStyle>
#include <QWidget>

namespace rd::qt {

QStyle* createStyle();
// Marks a widget (and what it holds) as enabled on the platform, whatever Qt's state.
void setLooksEnabled(QWidget* widget, bool enabled);

}  // namespace rd::qt
