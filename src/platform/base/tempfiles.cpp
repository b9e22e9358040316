/*
 * Creates uniquely named files and later deletes those whose process is gone. The two halves agree
 * through the name alone: create builds it with ownName, and removeOrphans takes it apart again to
 * read the process id between host and tag. The descriptor that create returns is the caller's to
 * close.
 */
#include "platform/base/tempfiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace rd::tempfiles {
namespace {

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it does,
// under another user. Zero and negative ids are refused first because kill reads them as process
// groups.
bool running(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string hostName() {
  // The last byte is never filled, so even a truncated name ends in a zero.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || !*name) return "localhost";
  std::string host(name);
  for (char& c : host)
    if (c == '/') c = '_';
  return host;
}

std::string ownName(std::string_view stem, std::string_view tag, std::string_view suffix) {
  std::string name(stem);
  name += '.';
  name += hostName();
  name += '.';
  name += std::to_string(::getpid());
  name += '.';
  name += tag;
  name += suffix;
  return name;
}

Created create(const fs::path& dir, std::string_view stem, std::string_view suffix, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  // The salt keeps names apart when a process id comes round again, the counter within one
  // process.
  static const unsigned salt = std::random_device{}();
  Created out;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tag = std::to_string(salt % 100000) + "-" + std::to_string(counter++);
    out.path = dir / ownName(stem, tag, suffix);
    out.fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (out.fd >= 0) return out;
    // Only a name already taken is worth another try with the next counter value.
    if (errno != EEXIST) {
      out.error = errno;
      break;
    }
  }
  if (!out.error) out.error = EEXIST;
  out.path.clear();
  return out;
}

void removeOrphans(const fs::path& dir, std::string_view stem, std::string_view suffix) {
  std::string prefix = std::string(stem) + "." + hostName() + ".";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    // What follows the host: "<pid>.<tag>".
    std::string_view rest(name);
    rest = rest.substr(prefix.size(), rest.size() - prefix.size() - suffix.size());
    // In "4711.52-0" the dot is at 4 and the id is 4711; a name without a whole number before the
    // dot is left alone.
    std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0) continue;
    long pid = 0;
    auto [end_, error] = std::from_chars(rest.data(), rest.data() + dot, pid);
    if (error != std::errc() || end_ != rest.data() + dot || running(pid)) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace rd::tempfiles
