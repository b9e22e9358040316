// What a help file may load beside it: pictures and style sheets, only from regular files
// inside the help file's own folder, each file and all of them together within limits.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

namespace rd::helpviewer {

inline constexpr qint64 kMaxResourceBytes = 4 * 1024 * 1024;    // one picture or style sheet
inline constexpr qint64 kMaxResourcesBytes = 32 * 1024 * 1024;  // all of a document's
inline constexpr qint64 kMaxPicturePixels = 32 * 1024 * 1024;   // all its pictures, decoded

class ResourceLoader {
 public:
  // The folder of the help file being shown; the limits start afresh.
  void setFolder(const QString& folder);

  // The file `url` names (relative to the folder, or a file: address) when it is a regular
  // file inside the folder, else empty.
  QString fileFor(const QUrl& url) const;

  // Never an empty answer, for then Qt reads the file itself: a picture that cannot be
  // loaded is a small placeholder, a style sheet an empty one.
  QVariant load(int type, const QUrl& url);

 private:
  QString folder_;  // canonical
  qint64 bytesLeft_ = kMaxResourcesBytes;
  qint64 pixelsLeft_ = kMaxPicturePixels;
};

}  // namespace rd::helpviewer
