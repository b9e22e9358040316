// An INI file held as its lines, so that an edit touches only the lines it changes and
// every other byte (comments, unknown lines, other sections, line endings) comes back out
// as it went in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/profile.h"

namespace rd::profile {

// Names compare without letter case in the ANSI code page (Windows-1252).
bool sameName(std::string_view a, std::string_view b);

// Blanks (space, tab, a stray carriage return) removed from both ends.
std::string_view trimBlanks(std::string_view text);

class Document {
 public:
  static Document parse(std::string_view bytes);
  std::string text() const;

  // Lookups use the first section and, inside it, the first key of a name.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::vector<std::string> sectionNames() const;
  std::vector<std::string> keyNames(std::string_view section) const;
  std::vector<Section> sections() const;

  void setValue(std::string_view section, std::string_view key, std::string_view value);
  // False when there was nothing to remove.
  bool removeKey(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);

 private:
  enum class Kind { Other, Header, Entry };
  struct Line {
    std::string text;  // without the line break
    std::string eol;   // "\r\n", "\n", or "" for a last line without a break
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // entry value, trimmed and unquoted
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static Line classify(std::string text, std::string eol);
  std::size_t findSection(std::string_view name) const;
  std::size_t sectionEnd(std::size_t header) const;
  std::size_t findKey(std::size_t header, std::string_view key) const;
  void insertLine(std::size_t at, std::string text);

  std::vector<Line> lines_;
  std::string newline_ = "\r\n";
};

}  // namespace rd::profile
