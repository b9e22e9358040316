// Named mutexes as flock markers under the runtime directory: a lock dies with the
// process that holds it, and a second holder (this process or another) sees it taken.
// The holder removes its marker when it lets go (at the latest at exit); an opener that
// locked a marker removed meanwhile locks the one now at the path instead. Without a
// runtime directory to trust, the marker is an abstract socket named for the user, bound
// while it is held.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/kernel/mutex.h"

#include <atomic>

#include "platform/api/kernel.h"
#include "platform/base/diag.h"
#include "platform/base/handles.h"
#include "platform/kernel/paths.h"

namespace {

std::atomic<int> heldNew{0};

struct NamedMutex {
  int fd = -1;  // the held lock of a mutex that was new
  std::string file;
  pid_t owner = 0;  // a forked child's exit leaves its parent's marker alone
  ~NamedMutex() {
    if (fd < 0) return;
    // Removed while still locked, so no opener can lock it and keep it after this.
    if (owner == getpid() && !file.empty()) unlink(file.c_str());
    close(fd);
    --heldNew;
  }
};

rd::HandleTable<NamedMutex>& mutexes() {
  static rd::HandleTable<NamedMutex> table(rd::HandleKind::Mutex);
  return table;
}

bool validName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return name != "." && name != "..";
}

// "\0rondisk-UID-NAME": abstract sockets live in no folder and are unbound with their
// last descriptor. Anyone may bind any name, so a holder counts only when it is this user.
enum class Socket { Held, Taken, Foreign, Failed };
Socket socketMarker(const std::string& name, int& held) {
  std::string id = "rondisk-" + std::to_string(getuid()) + "-" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (id.size() >= sizeof address.sun_path - 1)  // a long name, shortened alike in every copy
    id = id.substr(0, 80) + "-" + std::to_string(std::hash<std::string>{}(id));
  std::memcpy(address.sun_path + 1, id.data(), id.size());
  auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + id.size());
  // A holder that is between its bind and its listen, or has just gone, refuses the
  // connection: the bind is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Socket::Failed;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, SOMAXCONN) == 0) {
      held = fd;
      return Socket::Held;
    }
    bool inUse = errno == EADDRINUSE;
    close(fd);
    if (!inUse) return Socket::Failed;
    // The holder never accepts: the connection waits in its queue while its credentials
    // are read, and a full queue means that copies of this user's asked before.
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Socket::Failed;
    Socket result = Socket::Failed;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
      ucred peer{};
      socklen_t size = sizeof peer;
      if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
        result = peer.uid == getuid() ? Socket::Taken : Socket::Foreign;
    } else if (errno == EAGAIN) {
      result = Socket::Taken;
    } else if (errno == ECONNREFUSED) {
      close(fd);
      continue;
    }
    close(fd);
    return result;
  }
  return Socket::Failed;
}

HANDLE socketMutex(std::unique_ptr<NamedMutex> mutex, const std::string& name) {
  std::string shared = rd::paths::sharedRuntimeDir().string();
  rd::noticeOnce("runtime", {"No private runtime folder: one copy of the player is kept another way",
                             "XDG_RUNTIME_DIR is not set and " + shared +
                                 " is not this user's alone; an abstract socket keeps one copy instead",
                             rd::Notice::Urgency::Low});
  int fd = -1;
  switch (socketMarker(name, fd)) {
    case Socket::Held:
      mutex->fd = fd;
      ++heldNew;
      SetLastError(ERROR_SUCCESS);
      break;
    case Socket::Taken:
      SetLastError(ERROR_ALREADY_EXISTS);
      break;
    case Socket::Foreign:
      rd::noticeOnce("runtime-socket", {"The player's name is taken: this copy runs without knowing of others",
                                        "another user holds the abstract socket of this user's player (" + name + ")"});
      [[fallthrough]];
    case Socket::Failed:
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
  }
  return mutexes().add<HANDLE>(std::move(mutex));
}

}  // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
  auto mutex = std::make_unique<NamedMutex>();
  if (!name) {
    SetLastError(ERROR_SUCCESS);
    return mutexes().add<HANDLE>(std::move(mutex));
  }
  if (!validName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  std::filesystem::path runtime = rd::paths::runtimeDir();
  if (runtime.empty()) return socketMutex(std::move(mutex), name);
  std::filesystem::path dir = runtime / "rondisk";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  std::string file = (dir / (std::string(name) + ".lock")).string();
  int fd = -1;
  for (;;) {
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      close(fd);
      // Another holder exists: the caller gets a handle to "the existing mutex".
      SetLastError(error == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
      return mutexes().add<HANDLE>(std::move(mutex));
    }
    struct stat locked {}, atPath {};
    if (fstat(fd, &locked) == 0 && stat(file.c_str(), &atPath) == 0 && locked.st_dev == atPath.st_dev &&
        locked.st_ino == atPath.st_ino)
      break;
    close(fd);  // its holder removed it between the open and the lock
  }
  mutex->fd = fd;
  mutex->file = file;
  mutex->owner = getpid();
  ++heldNew;
  SetLastError(ERROR_SUCCESS);
  return mutexes().add<HANDLE>(std::move(mutex));
}

namespace rd::kernel {
bool holdsNewNamedMutex() { return heldNew > 0; }
}  // namespace rd::kernel

BOOL CloseHandle(HANDLE handle) {
  if (!mutexes().remove(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
