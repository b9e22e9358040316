// Named mutexes as flock markers under the runtime directory: a lock dies with the
// process that holds it, and a second holder (this process or another) sees it taken.
// The holder removes its marker when it lets go (at the latest at exit); an opener that
// locked a marker removed meanwhile locks the one now at the path instead.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/kernel/mutex.h"

#include <atomic>

#include "platform/api/kernel.h"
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
    if (owner == getpid()) unlink(file.c_str());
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
  if (runtime.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::filesystem::path dir = runtime / "rondisk";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  std::string file = (dir / (std::string(name) + ".lock")).string();
  int fd = -1;
  for (;;) {
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
