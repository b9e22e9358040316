#include "resources.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>

#include "platform/base/regularfile.h"

namespace rd::helpviewer {
namespace {

// A grey frame where a picture was refused, the size of the one Qt shows for a missing one.
QImage placeholder() {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, 15, 15);
  return image;
}

}  // namespace

void ResourceLoader::setFolder(const QString& folder) {
  folder_ = QFileInfo(folder).canonicalFilePath();
  bytesLeft_ = kMaxResourcesBytes;
  pixelsLeft_ = kMaxPicturePixels;
}

QString ResourceLoader::fileFor(const QUrl& url) const {
  if (folder_.isEmpty()) return {};
  QUrl full = QUrl::fromLocalFile(folder_ + QLatin1Char('/')).resolved(url);
  if (!full.isLocalFile() || !full.host().isEmpty()) return {};
  // Links are followed here, once: what they lead to must lie inside the folder too.
  QString file = QFileInfo(full.toLocalFile()).canonicalFilePath();
  if (!file.startsWith(folder_ + QLatin1Char('/'))) return {};
  return file;
}

QVariant ResourceLoader::load(int type, const QUrl& url) {
  QByteArray bytes;
  QString file = fileFor(url);
  std::string read;
  if (!file.isEmpty() && bytesLeft_ > 0 &&
      rd::files::readRegular(QFile::encodeName(file).toStdString(), read, std::min(kMaxResourceBytes, bytesLeft_)) == 0) {
    bytes = QByteArray::fromStdString(read);
    bytesLeft_ -= bytes.size();
  }
  if (type == QTextDocument::StyleSheetResource) return QString::fromUtf8(bytes);
  if (type != QTextDocument::ImageResource) return bytes;
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  // The size before decoding where the format tells it, else after.
  auto fits = [this](QSize size) { return qint64(size.width()) * size.height() <= pixelsLeft_; };
  if (reader.size().isValid() && !fits(reader.size())) return placeholder();
  QImage image = reader.read();
  if (image.isNull() || !fits(image.size())) return placeholder();
  pixelsLeft_ -= qint64(image.width()) * image.height();
  return image;
}

}  // namespace rd::helpviewer
