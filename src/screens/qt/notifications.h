// The platform's notices as desktop notifications (org.freedesktop.Notifications on the
// session bus), where a notification server runs.
#pragma once

namespace rd::qt {

// Installs the notifier of rd::noticeOnce (base/diag.h).
void installNotifier();

}  // namespace rd::qt
