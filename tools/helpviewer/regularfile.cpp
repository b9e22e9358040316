/*
 * Loads a whole file into memory, or gives the reason why not in place of the bytes. The path is
 * opened once, and the type check, the size check and the reads all use that one descriptor, so
 * the file examined is the file read even if the name comes to point elsewhere meanwhile. Each
 * early return closes it through closer.
 */
#include "regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace rd::helpviewer {
namespace {

FileRead refused(QString why) { return {std::nullopt, std::move(why)}; }

FileRead refusedErrno(int error) {
  if (error == ENOENT) return refused(QStringLiteral("there is no such file"));
  return refused(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

FileRead readRegularFile(const QString& path, qint64 limit, bool noLinks) {
  QByteArray name = QFile::encodeName(path);
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (noLinks ? O_NOFOLLOW : 0);
  int fd = ::open(name.constData(), flags);
  if (fd < 0) return refusedErrno(errno);
  struct CloseAtEnd {
    int fd;
    ~CloseAtEnd() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refusedErrno(errno);
  if (S_ISDIR(st.st_mode)) return refused(QStringLiteral("it is a folder, not a file"));
  if (!S_ISREG(st.st_mode)) return refused(QStringLiteral("it is not a regular file"));
  auto tooLarge = [limit] { return refused(QStringLiteral("it is too large (over %1 KiB)").arg(limit / 1024)); };
  if (st.st_size > limit) return tooLarge();
  // At most one byte past the limit: the file may grow after fstat.
  QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
  qsizetype have = 0;
  for (;;) {
    // Full means the file outgrew its fstat size. A 1000-byte file starts with 1001 bytes; once
    // they fill, the next size is 1001 * 2 + 4096 = 6098, capped at limit + 1.
    if (have == bytes.size()) {
      if (have > limit) break;
      bytes.resize(std::min<qsizetype>(have * 2 + 4096, limit + 1));
    }
    ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refusedErrno(errno);
    if (n == 0) break;
    have += n;
  }
  if (have > limit) return tooLarge();
  bytes.truncate(have);
  return {std::move(bytes), {}};
}

}  // namespace rd::helpviewer
