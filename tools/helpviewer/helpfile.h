// Reading a help file: its text, decoded, and whether it is HTML or Markdown.
#pragma once

#include <QString>
#include <optional>

namespace rd::helpviewer {

enum class HelpFormat { Html, Markdown };

struct HelpText {
  QString text;
  HelpFormat format = HelpFormat::Markdown;
};

// A help file larger than this is refused rather than read and laid out: the guide is
// 11 KiB, and a quarter of a megabyte of the costliest markup takes seconds to lay out.
inline constexpr qint64 kMaxHelpFileBytes = 256 * 1024;

// HTML when the name ends in .htm/.html or the text opens like an HTML document; Markdown
// when the name ends in .md/.markdown or otherwise (a .hlp file may be either).
HelpFormat detectFormat(const QString& fileName, const QString& text);

// The file's text, or nullopt with a sentence for the user in `error` (missing, a folder,
// not a regular file, unreadable, too large, too deep to lay out, or binary data such as an
// old Windows help file). A FIFO or a device is refused without waiting for it.
std::optional<HelpText> readHelpFile(const QString& path, QString* error);

}  // namespace rd::helpviewer
