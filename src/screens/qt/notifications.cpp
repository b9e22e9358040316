#include "screens/qt/notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/base/diag.h"

namespace rd::qt {
namespace {

constexpr int kReplyMillis = 2000;

// The user's words are the summary, the technical detail the body; the desktop entry lets
// the server group them as the program's.
bool notify(const rd::Notice& notice) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("rondisk")},
                    {QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(notice.urgency))}};
  call << QStringLiteral("Rondisk") << 0u << QStringLiteral("rondisk") << QString::fromStdString(notice.words)
       << QString::fromStdString(notice.detail) << QStringList{} << hints << -1;
  QDBusMessage reply = bus.call(call, QDBus::Block, kReplyMillis);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void installNotifier() { rd::setNotifier(notify); }

bool showNotification(const rd::Notice& notice) { return notify(notice); }

}  // namespace rd::qt
