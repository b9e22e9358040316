// The desktop's default handler of one MIME type in a mimeapps.list text (freedesktop.org
// "Default Applications" group), changed so that every other byte stays as it was and a
// change can be taken back exactly. Pure text: the files are the caller's.
#pragma once

#include <optional>
#include <string>

namespace rd::registry::mimeapps {

// What making a handler the default added or replaced, so that giving it back restores
// the text byte for byte.
struct Replaced {
  std::optional<std::string> line;  // the type's line it replaced (without its line end)
  bool addedGroup = false;          // the [Default Applications] group was added
  bool addedLineEnd = false;        // the line before the added ones got a line end
  bool createdFile = false;         // there was no file (the caller's to say)
};

// The first handler the text names for `type` in its Default Applications, or nothing.
std::optional<std::string> defaultHandler(const std::string& text, const std::string& type);

// Makes `desktopId` the default of `type`; `replaced` says what to give back.
std::string setDefault(const std::string& text, const std::string& type, const std::string& desktopId,
                       Replaced& replaced);

// Gives back what setDefault replaced: the old line, or no line (and no group, and no
// line end, where setDefault added them).
std::string restore(const std::string& text, const std::string& type, const Replaced& replaced);

// The record of a change as the platform keeps it in a file of its own, and back.
std::string formatReplaced(const Replaced& replaced);
Replaced parseReplaced(const std::string& text);

}  // namespace rd::registry::mimeapps
