#include "screens/qt/display.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/environment.h"

namespace rd::qt {
namespace {

// The limit holds for each probe, not for the whole search: a silent Wayland display followed by a
// silent X display takes about eight seconds.
constexpr std::chrono::seconds kLimit{4};
constexpr const char* kInstead = "start it from a desktop, under xvfb-run, or with QT_QPA_PLATFORM=offscreen";

// The files of a plugin folder whose names end in .so (not hidden), as QDir would list
// them; without its name filter, which would compile a regular expression and keep PCRE's
// compiler in memory for the whole run.
std::vector<std::string> pluginFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code kind;
    if (name.size() > 3 && name.front() != '.' && name.compare(name.size() - 3, 3, ".so") == 0 &&
        it->is_regular_file(kind))
      out.push_back(it->path().string());
  }
  return out;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The platform names the installed Qt plugins answer to; with `only`, those of the
// plugins of these file names alone.
std::set<std::string> platformsQtHas(const rd::Environment& env, const std::set<std::string>* only = nullptr) {
  QStringList folders;
  for (const QString& path : QCoreApplication::libraryPaths()) folders << path + QStringLiteral("/platforms");
  QString extra = QString::fromLocal8Bit(env.qtPluginPath.c_str());
  if (!extra.isEmpty()) folders << extra;
  std::set<std::string> names;
  for (const QString& folder : folders) {
    for (const std::string& file : pluginFiles(folder.toStdString())) {
      if (only && !only->count(std::filesystem::path(file).filename().string())) continue;
      QJsonObject meta = QPluginLoader(QString::fromStdString(file)).metaData().value(QStringLiteral("MetaData")).toObject();
      for (const auto& key : meta.value(QStringLiteral("Keys")).toArray()) names.insert(key.toString().toLower().toStdString());
    }
  }
  return names;
}

// The platforms Qt tries, in its order: those of QT_QPA_PLATFORM ("a;b", each perhaps
// "name:options"), else Wayland in a Wayland session, then X.
std::vector<std::string> platformsToTry(const rd::Environment& env) {
  std::vector<std::string> out;
  const std::string& list = env.qtPlatform;
  if (!list.empty()) {
    std::size_t at = 0;
    while (at <= list.size()) {
      std::size_t end = std::min(list.find(';', at), list.size());
      std::string entry = list.substr(at, end - at);
      entry = entry.substr(0, entry.find(':'));
      if (!entry.empty()) out.push_back(entry);
      at = end + 1;
    }
    return out;
  }
  if (!env.waylandDisplay.empty() || env.sessionType == "wayland") out.push_back("wayland");
  out.push_back("xcb");
  return out;
}

std::string waylandSocket(const rd::Environment& env) {
  std::string name = env.waylandDisplay;
  if (name.empty()) name = "wayland-0";
  if (name.front() == '/') return name;
  const std::string& runtime = env.runtimeDir;
  return runtime.empty() ? std::string() : runtime + "/" + name;
}

// Why `platform` cannot start, or empty when it can.
std::string whyNot(const std::string& platform, const std::set<std::string>& has, const rd::Environment& env) {
  std::string lower = lowered(platform);
  if (!has.count(lower)) return "Qt has no platform \"" + platform + "\"";
  std::string why;
  if (lower == "xcb") {
    const std::string& display = env.display;
    if (display.empty()) return "DISPLAY is not set";
    if (!xDisplayAnswers(display, kLimit, why)) return "the X display " + display + " " + why;
  } else if (lower.rfind("wayland", 0) == 0) {
    std::string socket = waylandSocket(env);
    if (socket.empty()) return "XDG_RUNTIME_DIR is not set, so the Wayland display cannot be found";
    if (!waylandAnswers(socket, kLimit, why)) return "the Wayland display " + socket + " " + why;
  }
  return {};
}

std::string join(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

bool xDisplayAnswers(const std::string& display, std::chrono::milliseconds limit, std::string& why) {
  // xcb_connect waits for the server's answer without a limit: it runs aside, and is
  // left to itself when the limit passes (the process then ends anyway).
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> result = answer->get_future();
  std::thread([display, answer] {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    answer->set_value(error);
  }).detach();
  if (result.wait_for(limit) != std::future_status::ready) {
    why = "does not answer";
    return false;
  }
  switch (result.get()) {
    case 0: return true;
    case XCB_CONN_CLOSED_PARSE_ERR: why = "is not a display name"; return false;
    case XCB_CONN_CLOSED_INVALID_SCREEN: why = "has no such screen"; return false;
    default: why = "cannot be opened (no X server there, or it refused the connection)"; return false;
  }
}

bool waylandAnswers(const std::string& socketPath, std::chrono::milliseconds limit, std::string& why) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The comparison keeps one byte for the terminating zero, which the zeroed `address` supplies
  // since the copy below leaves it out.
  if (socketPath.size() >= sizeof address.sun_path) {
    why = "has a path too long for a socket";
    return false;
  }
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // The message is built before close(), which could change errno.
    why = std::string("cannot be opened (") + std::strerror(errno) + ")";
    if (fd >= 0) ::close(fd);
    return false;
  }
  // wl_display.sync (object 1, request 0, 12 bytes) with the callback as object 2: a
  // compositor answers with the callback's done event.
  const std::uint32_t sync[3] = {1, 12u << 16 | 0, 2};
  // MSG_NOSIGNAL turns a connection the other end has closed into a failed send instead of a
  // SIGPIPE that would end the process.
  bool sent = ::send(fd, sync, sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync);
  pollfd p{fd, POLLIN, 0};
  // poll() also returns 1 when the other end hangs up; the read below then gets fewer than 8
  // bytes, and that counts as no answer.
  bool answered = sent && ::poll(&p, 1, static_cast<int>(limit.count())) == 1;
  // Eight bytes are one Wayland message header. Its content is not looked at, so any event counts
  // as a sign of life.
  char reply[8];
  answered = answered && ::recv(fd, reply, sizeof reply, MSG_WAITALL) == static_cast<ssize_t>(sizeof reply);
  ::close(fd);
  if (!answered) why = "does not answer";
  return answered;
}

std::string displayProblem() {
  const rd::Environment& env = rd::environment();
  std::vector<std::string> tried = platformsToTry(env);
  // Each platform's plugin under Qt's own name for it (libqxcb.so) first: every plugin is
  // read only when one of them is not found so.
  std::set<std::string> named;
  for (const std::string& platform : tried) named.insert("libq" + lowered(platform) + ".so");
  std::set<std::string> has = platformsQtHas(env, &named);
  if (!std::all_of(tried.begin(), tried.end(), [&](const std::string& p) { return has.count(lowered(p)) != 0; }))
    has = platformsQtHas(env);
  std::string reasons;
  for (const std::string& platform : tried) {
    std::string why = whyNot(platform, has, env);
    if (why.empty()) return {};
    reasons += (reasons.empty() ? "" : "; ") + why;
  }
  if (!env.qtPlatform.empty() && reasons.find("Qt has no platform") != std::string::npos)
    return "QT_QPA_PLATFORM=" + env.qtPlatform + " cannot start: " + reasons + " (it has " + join(has) +
           "); unset it to use the desktop, or use QT_QPA_PLATFORM=offscreen";
  return "no display to show the player on: " + reasons + "; " + kInstead;
}

}  // namespace rd::qt
