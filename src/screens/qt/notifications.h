// The platform's notices as desktop notifications (org.freedesktop.Notifications on the
// session bus), where a notification server runs.
#pragma once

#include "platform/base/diag.h"

namespace rd::qt {

// Installs the notifier of rd::noticeOnce (base/diag.h).
void installNotifier();
// Shows one notice now; false where no notification server takes it.
bool showNotification(const rd::Notice& notice);

}  // namespace rd::qt
