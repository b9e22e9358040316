// Reading a file the help file names or is: only a regular file, never more than a limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace rd::helpviewer {

struct FileRead {
  std::optional<QByteArray> bytes;  // nullopt when refused
  QString why;                      // then why, as the end of a sentence for the user
};

// Opens without waiting (a FIFO or a device would block or never end) and reads only a
// regular file of at most `limit` bytes; `noLinks` also refuses a link as the last part.
FileRead readRegularFile(const QString& path, qint64 limit, bool noLinks = false);

}  // namespace rd::helpviewer
