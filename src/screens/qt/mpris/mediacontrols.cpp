/*
 * Joins the button ids, the bus object and the screen's wait listener for one lifetime.
 */
#include "screens/qt/mpris/mediacontrols.h"

#include "screens/qt/mpris/controls.h"
#include "screens/qt/mpris/mpris.h"
#include "screens/qt/qtscreen.h"

namespace rd::qt {

MediaControls::MediaControls(const MediaButtons& buttons, DiscEntries entries)
    : mpris_(std::make_unique<Mpris>(std::move(entries))) {
  setMediaButtons(buttons);
  setWaitListener([mpris = mpris_.get()] { mpris->update(); });
}

MediaControls::~MediaControls() {
  // The listener holds a bare pointer into mpris_, so it goes first.
  setWaitListener({});
  setMediaButtons({});
}

}  // namespace rd::qt
