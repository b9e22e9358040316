/*
 * Puts the player on the session bus as an MPRIS object: calls from the desktop become clicks on
 * the player's controls, and changes in its state go out as PropertiesChanged. Mpris owns the
 * registration and the timing, and MprisObject answers messages and remembers what was last
 * announced. The screen's waits drive update(), which registers once, then compares the present
 * state with the announced one and calls look() at once or through a timer. State is read afresh
 * for each question, so a reply does not depend on the last announcement.
 */
#include "screens/qt/mpris/mpris.h"

#include <optional>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QStringList>

#include "platform/audio/streamvolume.h"
#include "platform/base/mainthread.h"
#include "platform/kernel/mutex.h"
#include "screens/qt/mpris/controls.h"
#include "screens/qt/mpris/playerstate.h"
#include "screens/qt/mpris/volume.h"

namespace rd::qt {
namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kService = QStringLiteral("org.mpris.MediaPlayer2.rondisk");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Has to agree with the code below: the two properties marked readwrite, LoopStatus and Volume,
// are the two that Set accepts, and the argument types are those argumentsOf() checks.
const char kIntrospection[] = R"(
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
    <method name="SetPosition">
      <arg name="TrackId" type="o" direction="in"/><arg name="Position" type="x" direction="in"/>
    </method>
    <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="LoopStatus" type="s" access="readwrite"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";

// Kept apart because introspect() gives only the player's own two interfaces; the Introspect reply
// in handleMessage() joins both texts into one node.
const char kStandardInterfaces[] = R"(
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="xml_data" type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/><arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/><arg name="properties" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/><arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s"/><arg name="changed_properties" type="a{sv}"/>
      <arg name="invalidated_properties" type="as"/>
    </signal>
  </interface>
)";

// The arguments each method takes (its in-signature); nullopt for a name we have no method of.
std::optional<QString> argumentsOf(const QString& member) {
  // Keyed by the method's name alone, which works because no name occurs in two of the interfaces.
  // An empty text means a method without arguments, which is not the same as nullopt: Play called
  // with a string is refused, while an unknown name passes this check and is answered as unknown
  // later.
  static const QHash<QString, QString> kArguments{
      {QStringLiteral("Raise"), {}},       {QStringLiteral("Quit"), {}},      {QStringLiteral("Introspect"), {}},
      {QStringLiteral("Next"), {}},        {QStringLiteral("Previous"), {}},  {QStringLiteral("Pause"), {}},
      {QStringLiteral("PlayPause"), {}},   {QStringLiteral("Stop"), {}},      {QStringLiteral("Play"), {}},
      {QStringLiteral("Seek"), "x"},       {QStringLiteral("SetPosition"), "ox"}, {QStringLiteral("OpenUri"), "s"},
      {QStringLiteral("Get"), "ss"},       {QStringLiteral("GetAll"), "s"},   {QStringLiteral("Set"), "ssv"}};
  auto it = kArguments.constFind(member);
  if (it == kArguments.constEnd()) return std::nullopt;
  return *it;
}

QVariantMap rootProperties() {
  return {{QStringLiteral("CanQuit"), true},
          {QStringLiteral("CanRaise"), true},
          {QStringLiteral("HasTrackList"), false},
          {QStringLiteral("Identity"), QStringLiteral("Rondisk")},
          {QStringLiteral("DesktopEntry"), QStringLiteral("rondisk")},
          {QStringLiteral("SupportedUriSchemes"), QStringList{}},
          {QStringLiteral("SupportedMimeTypes"), QStringList{}}};
}

// The properties that change with the player; Position is asked for, never announced.
QVariantMap changingProperties(const PlayerState& s) {
  // Used both for the signal and, through playerProperties(), for Get and GetAll, so a property
  // added here is announced as well as answered.
  return {{QStringLiteral("PlaybackStatus"), s.status},
          {QStringLiteral("LoopStatus"), s.loopStatus},
          {QStringLiteral("Metadata"), s.metadata},
          {QStringLiteral("CanGoNext"), s.canGoNext},
          {QStringLiteral("CanGoPrevious"), s.canGoPrevious},
          {QStringLiteral("CanPlay"), s.canPlay},
          {QStringLiteral("CanPause"), s.canPause},
          {QStringLiteral("Volume"), s.volume}};
}

// Adds what is fixed, and Position, which moves on while a disc plays: among the changing ones it
// would make nearly every wait find a change and send a signal.
QVariantMap playerProperties(const PlayerState& s) {
  QVariantMap all = changingProperties(s);
  all.insert(QStringLiteral("Rate"), 1.0);
  all.insert(QStringLiteral("MinimumRate"), 1.0);
  all.insert(QStringLiteral("MaximumRate"), 1.0);
  all.insert(QStringLiteral("Position"), s.position);
  all.insert(QStringLiteral("CanSeek"), false);
  all.insert(QStringLiteral("CanControl"), true);
  return all;
}

}  // namespace

// The object behind the path. It holds the catalogue function by reference, so the owner's copy
// must outlive it, and its only state of its own is last_.
class MprisObject final : public QDBusVirtualObject {
 public:
  explicit MprisObject(const DiscEntries& entries) : entries_(entries) {}

  QString introspect(const QString&) const override { return QString::fromLatin1(kIntrospection); }

  // The order of the checks matters: arguments first, then the standard interfaces, the root one,
  // and the player's for what is left. The result is whether a reply could be sent, error replies
  // included.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString interface = message.interface();
    const QString member = message.member();
    // A call with other arguments than its method takes is refused, not taken as another.
    if (auto wanted = argumentsOf(member); wanted && message.signature() != *wanted)
      return connection.send(message.createErrorReply(
          QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
          QStringLiteral("%1 takes (%2), not (%3)").arg(member, *wanted, message.signature())));
    if (interface == kProperties) return properties(message, connection);
    if (interface == QLatin1String("org.freedesktop.DBus.Introspectable") && member == "Introspect")
      return connection.send(message.createReply(QStringLiteral(
          "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\" "
          "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>%1%2</node>\n")
                                                     .arg(QString::fromLatin1(kStandardInterfaces), introspect(kPath))));
    // D-Bus lets a caller leave the interface out. Raise and Quit are then recognised by name
    // here, and a bare Play goes on to the player's methods below.
    if (interface == kRoot || (interface.isEmpty() && (member == "Raise" || member == "Quit"))) {
      if (member == "Raise") raisePlayer();
      else if (member == "Quit") clickOff();
      else return unknown(message, connection);
      // The reply says that the call was taken, not that the click had an effect: the results of
      // raisePlayer() and clickOff() are not passed on.
      return connection.send(message.createReply());
    }
    // An interface that is named but is none of ours ends here, so that its Stop, say, does not
    // press the player's button.
    if (interface != kPlayer && !interface.isEmpty()) return unknown(message, connection);
    // Clicks the player refuses (a dialog runs over it) do nothing, as the button would.
    if (member == "Play") clickPlay();
    else if (member == "Pause" || member == "Stop") clickStop();
    else if (member == "PlayPause") state().status == "Playing" ? clickStop() : clickPlay();
    else if (member == "Next") clickNext();
    else if (member == "Previous") clickPrevious();
    else if (member == "OpenUri")
      // No scheme is supported, as SupportedUriSchemes says: the player plays the disc in its drive.
      return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                      QStringLiteral("the player opens no URI")));
    else if (member != "Seek" && member != "SetPosition") return unknown(message, connection);
    // Seek and SetPosition also arrive here, answered without doing anything, in keeping with
    // CanSeek being false.
    return connection.send(message.createReply());
  }

  // What changed since the last announcement.
  QVariantMap changes() const {
    // Before the first announcement last_ is empty, so all eight properties count as changed.
    // Later only those with another value do: after Play that may be PlaybackStatus alone.
    QVariantMap now = changingProperties(state());
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
      if (!last_.contains(it.key()) || last_.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    return changed;
  }

  void announce(const QDBusConnection& connection) {
    // Worked out again rather than handed over by update(), as the timer may have run in between:
    // a change undone by then is no longer there, and nothing is sent.
    QVariantMap changed = changes();
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) last_.insert(it.key(), it.value());
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kProperties, QStringLiteral("PropertiesChanged"));
    // The last list names properties changed without their new value; it is empty because the
    // values are sent along.
    signal << kPlayer << changed << QStringList{};
    connection.send(signal);
  }

 private:
  PlayerState state() const { return readPlayerState(entries_); }

  // The first argument names the interface asked about. For one that is not ours the map is empty:
  // GetAll answers with no entries, Get with UnknownProperty and Set with PropertyReadOnly. The
  // number and types of the arguments were checked in handleMessage().
  bool properties(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> args = message.arguments();
    QString which = args.value(0).toString();
    QVariantMap all = which == kRoot ? rootProperties() : which == kPlayer ? playerProperties(state()) : QVariantMap{};
    if (message.member() == "GetAll") return connection.send(message.createReply(QVariant(all)));
    if (message.member() == "Get") {
      QString name = args.value(1).toString();
      if (!all.contains(name))
        return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                        QStringLiteral("no property ") + name));
      // Get is declared to return a variant, so the value is wrapped; bare, a status would go out
      // as type s instead of v.
      return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
    }
    if (message.member() == "Set") {
      if (which == kPlayer && args.value(1).toString() == QLatin1String("LoopStatus"))
        return setLoopStatus(message, connection, qdbus_cast<QDBusVariant>(args.value(2)).variant().toString());
      if (which == kPlayer && args.value(1).toString() == QLatin1String("Volume")) {
        // A result here is a refusal, carrying the error name and text for the caller; none means
        // the volume was accepted.
        if (auto refused = setPlayerVolume(qdbus_cast<QDBusVariant>(args.value(2)).variant()))
          return connection.send(message.createErrorReply(refused->error, refused->message));
        return connection.send(message.createReply());
      }
      // Reached for every other name, whether the property exists or not.
      return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                                      QStringLiteral("the property is read only")));
    }
    return unknown(message, connection);
  }

  // The player has one loop, its Repeat box: None clears it, Playlist and Track tick it
  // (whether a track or the disc repeats is the mode's, which the user chooses).
  bool setLoopStatus(const QDBusMessage& message, const QDBusConnection& connection, const QString& wanted) {
    if (wanted != QLatin1String("None") && wanted != QLatin1String("Playlist") && wanted != QLatin1String("Track"))
      return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                      QStringLiteral("no loop status ") + wanted));
    // A click toggles the box, so it is pressed only when it differs from what is wanted. Track
    // with the box ticked compares true with true and clicks nothing; None with it ticked compares
    // false with true and clicks once.
    if ((wanted != QLatin1String("None")) != repeatShown()) clickRepeat();
    return connection.send(message.createReply());
  }

  bool unknown(const QDBusMessage& message, const QDBusConnection& connection) {
    return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                    QStringLiteral("no method ") + message.member()));
  }

  const DiscEntries& entries_;
  // The values as last announced, by property name; only announce() changes them.
  QVariantMap last_;
};

// Nothing goes on the bus yet: that waits for update().
Mpris::Mpris(DiscEntries entries) : entries_(std::move(entries)) {
  // The stream's volume changes on libpulse's thread: the loop wakes and its wait looks.
  rd::audio::streamvolume::setListener([] { rd::mainthread::wake(); });
  nextLook_.setSingleShot(true);
  // The timer is a member, so it ends with this object and the captured pointer cannot outlive it.
  QObject::connect(&nextLook_, &QTimer::timeout, [this] { look(); });
}

Mpris::~Mpris() {
  // Cleared even if the bus was never reached, since the constructor set it regardless.
  rd::audio::streamvolume::setListener({});
  if (!object_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The bus holds a plain pointer to the object, so the path is withdrawn here, before the members
  // are destroyed.
  bus.unregisterObject(kPath);
  bus.unregisterService(kService);
}

void Mpris::update() {
  if (!object_) {
    // The mutex is asked for before tried_ is set: as long as it is not held, each wait asks
    // again. Once past this line there is a single attempt, and a missing bus or a taken name
    // leaves the player without media controls for the rest of the run.
    if (tried_ || !rd::kernel::holdsNewNamedMutex()) return;
    tried_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Held locally until both registrations succeed, so that a set object_ means the player is on
    // the bus; the destructor and look() rely on that.
    auto object = std::make_unique<MprisObject>(entries_);
    if (!bus.registerVirtualObject(kPath, object.get(), QDBusConnection::SingleNode)) return;
    // The name comes after the path, so a client that sees the name appear finds the object
    // already there.
    if (!bus.registerService(kService)) {
      // The local object is destroyed on return, and the bus must not keep its address.
      bus.unregisterObject(kPath);
      return;
    }
    object_ = std::move(object);
  }
  // Only a change starts the timer: a look that found nothing new leaves the loop asleep.
  if (nextLook_.isActive() || object_->changes().isEmpty()) return;
  // Keeps looks at least kLookMillis apart. If 30 ms have passed since the last one, the timer
  // runs for the remaining kLookMillis - 30, and changes made until then go out in one signal.
  // Before the first look sinceLook_ is invalid, so that one is not delayed.
  if (sinceLook_.isValid() && sinceLook_.elapsed() < kLookMillis) {
    nextLook_.start(static_cast<int>(kLookMillis - sinceLook_.elapsed()));
    return;
  }
  look();
}

void Mpris::look() {
  if (!object_) return;
  // Restarted even if announce() then finds nothing to send: the spacing counts from looks, not
  // from signals.
  sinceLook_.start();
  object_->announce(QDBusConnection::sessionBus());
}

}  // namespace rd::qt
