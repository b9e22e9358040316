#include "helpfile.h"

#include <QStringConverter>
#include <QStringDecoder>

#include <QFile>
#include <cerrno>

#include "markup.h"
#include "platform/base/regularfile.h"

namespace rd::helpviewer {
namespace {

bool endsWithAny(const QString& name, std::initializer_list<const char*> suffixes) {
  for (const char* s : suffixes)
    if (name.endsWith(QLatin1String(s), Qt::CaseInsensitive)) return true;
  return false;
}

// Markdown may hold inline HTML, so only a document-level opening tag counts.
bool opensLikeHtml(const QString& text) {
  QStringView rest = QStringView(text).trimmed();
  for (const char* start : {"<!doctype html", "<html", "<head", "<body", "<?xml"})
    if (rest.startsWith(QLatin1String(start), Qt::CaseInsensitive)) return true;
  return false;
}

QString decode(const QByteArray& bytes) {
  if (auto bom = QStringConverter::encodingForData(bytes)) {
    // Stateless: a sequence cut off at the end of the file is an error, not pending input.
    QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);  // drops the byte-order mark
    return decoder.decode(bytes);
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  // Text from an older editor: take each byte as one character.
  return QString::fromLatin1(bytes);
}

// Why the file cannot be read, as the end of a sentence; empty when it was read.
QString readFailure(int error) {
  if (error == 0) return {};
  if (error == ENOENT) return QStringLiteral("there is no such file");
  if (error == EFBIG) return QStringLiteral("it is too large (over %1 KiB)").arg(kMaxHelpFileBytes / 1024);
  return QString::fromLocal8Bit(rd::files::describe(error).c_str());
}

QString cannotOpen(const QString& path, const QString& why) {
  return QStringLiteral("The help file \"%1\" cannot be shown: %2.").arg(path, why);
}

}  // namespace

HelpFormat detectFormat(const QString& fileName, const QString& text) {
  if (endsWithAny(fileName, {".html", ".htm"})) return HelpFormat::Html;
  if (endsWithAny(fileName, {".md", ".markdown"})) return HelpFormat::Markdown;
  return opensLikeHtml(text) ? HelpFormat::Html : HelpFormat::Markdown;
}

std::optional<HelpText> readHelpFile(const QString& path, QString* error) {
  std::string read;
  QString why = readFailure(rd::files::readRegular(QFile::encodeName(path).toStdString(), read, kMaxHelpFileBytes));
  HelpText help;
  if (why.isEmpty()) {
    QByteArray bytes = QByteArray::fromStdString(read);
    // A zero byte outside UTF-16/32 text means binary data, such as a WinHelp file.
    if (!QStringConverter::encodingForData(bytes) && bytes.contains('\0')) {
      why = QStringLiteral("it holds binary data, not HTML or Markdown text");
    } else {
      help.text = decode(bytes);
      why = tooComplexToShow(help.text);
    }
  }
  if (!why.isEmpty()) {
    if (error) *error = cannotOpen(path, why);
    return std::nullopt;
  }
  help.format = detectFormat(path, help.text);
  return help;
}

}  // namespace rd::helpviewer
