/*
 * Delivers a notice with one blocking D-Bus call and reports back whether the server answered it;
 * installNotifier registers that function with the platform.
 */
#include "screens/qt/notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/base/diag.h"

namespace rd::qt {
namespace {

constexpr int kReplyMillis = 2000;

bool notify(const std::string& summary, const std::string& message) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // Id 0 asks for a new notification instead of replacing one, and -1 leaves its lifetime to the
  // server.
  call << QStringLiteral("Rondisk") << 0u << QStringLiteral("rondisk") << QString::fromStdString(summary)
       << QString::fromStdString(message) << QStringList{} << QVariantMap{} << -1;
  // The caller waits here for up to two seconds; an error reply or a timeout returns false.
  QDBusMessage reply = bus.call(call, QDBus::Block, kReplyMillis);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void installNotifier() { rd::setNotifier(notify); }

}  // namespace rd::qt
