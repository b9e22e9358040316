// An INI file held as its bytes and where each line starts, so that an edit touches only
// the lines it changes and every other byte (comments, unknown lines, other sections, line
// endings) comes back out as it went in. Lines are read where they stand, and only the
// section headers are indexed, by a hash of their names. The profile functions hold one
// section of a file in it (scan.h finds it), the scenario runner a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Throws std::bad_alloc for a file of 4 GB or more.
  static Document parse(std::string_view bytes) { return parse(std::string(bytes)); }
  static Document parse(std::string&& bytes);
  // Lines added break as `newline` (the whole file's first break, for a part of it).
  static Document parse(std::string&& bytes, std::string_view newline);
  std::string text() const { return bytes_; }
  std::string_view bytes() const { return bytes_; }

  // Lookups use the first section and, inside it, the first key of a name.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::vector<std::string> sectionNames() const;
  std::vector<std::string> keyNames(std::string_view section) const;
  std::vector<Section> sections() const;
  // The memory it holds: its bytes and what indexes them.
  std::size_t footprint() const;

  // Each returns whether the bytes changed (a value set as it already reads does not).
  bool setValue(std::string_view section, std::string_view key, std::string_view value);
  bool removeKey(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);

 private:
  using Offset = std::uint32_t;
  enum class Kind { Other, Header, Entry };
  struct Line {
    Kind kind = Kind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // entry value, trimmed and unquoted
  };
  struct Named {
    std::uint32_t hash;
    std::uint32_t header;  // its place in headers_
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static Line classify(std::string_view text);
  static std::uint32_t hashName(std::string_view name);
  std::size_t lineCount() const { return starts_.size(); }
  std::string_view lineText(std::size_t line) const;
  std::size_t lineEnd(std::size_t line) const;  // after its break
  Line lineAt(std::size_t line) const { return classify(lineText(line)); }
  std::size_t findSection(std::string_view name) const;
  std::size_t sectionEnd(std::size_t header) const;
  std::size_t findKey(std::size_t header, std::string_view key) const;
  void rebuildIndex();
  // Replaces the bytes [from, to) and moves the starts of the lines after `line`.
  void splice(std::size_t line, std::size_t from, std::size_t to, std::string_view with);
  void insertLine(std::size_t at, std::string_view text);
  void eraseLines(std::size_t first, std::size_t last);

  std::string bytes_;
  std::vector<Offset> starts_;        // where each line starts in bytes_
  std::vector<std::uint32_t> headers_;  // the lines that are section headers, in order
  std::vector<Named> index_;          // headers_ by the hash of their names
  std::string newline_ = "\r\n";
};

}  // namespace rd::profile
