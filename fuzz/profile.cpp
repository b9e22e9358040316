// The profile file's reader and writer: any bytes read back out unchanged, and an edit
// changes the one value it names, leaving every other value and comment as it was. The
// section as found by reading the file in pieces answers as the whole file does, and the
// file with that section edited in its place is the whole file edited.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/profile/document.h"
#include "platform/profile/scan.h"
#include "support.h"

namespace {

using rd::profile::Document;

// A name or value as WritePrivateProfileString is given one: one line, no NUL, trimmed.
bool usable(const std::string& s, const char* forbidden) {
  if (s.empty() || s.find_first_of(forbidden) != std::string::npos) return false;
  if (s.find_first_of("\r\n", 0) != std::string::npos || s.find('\0') != std::string::npos) return false;
  return rd::profile::trimBlanks(s) == s;
}

std::size_t comments(const std::string& text) {
  std::size_t n = 0, at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = rd::profile::trimBlanks(std::string_view(text).substr(at, end - at));
    if (!line.empty() && line.front() == ';') ++n;
    at = end + 1;
  }
  return n;
}

// How many times `key` stands in the first section called `section` (lookups see the first).
std::size_t occurrences(const std::vector<rd::profile::Section>& sections, const std::string& section,
                        const std::string& key) {
  for (const auto& s : sections) {
    if (!rd::profile::sameName(s.name, section)) continue;
    return static_cast<std::size_t>(std::count_if(s.entries.begin(), s.entries.end(),
                                                  [&](const auto& e) { return rd::profile::sameName(e.first, key); }));
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto p = rd::fuzz::pieces(data, size, 5);
  const std::string& op = p[0];
  const std::string &section = p[1], &key = p[2], &value = p[3], &file = p[4];

  Document doc = Document::parse(file);
  rd::fuzz::require(doc.text() == file, "a file read and written again comes out changed");
  auto before = doc.sections();

  bool changesValue = false;
  char what = op.empty() ? 's' : op[0];
  if (!usable(section, "]") || (what != 'S' && !usable(key, "="))) return 0;
  if (key.front() == ';' || key.front() == '[' || section.front() == ';') return 0;

  const std::filesystem::path scanned = rd::fuzz::scratch() / "scan.ini";
  rd::fuzz::writeFile(scanned, file);
  int fd = ::open(scanned.c_str(), O_RDONLY | O_CLOEXEC);
  rd::fuzz::require(fd >= 0, "cannot open the file written");
  rd::profile::scan::Found found;
  std::vector<std::string> names;
  rd::fuzz::require(rd::profile::scan::sectionNames(fd, names) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 &&
                        rd::profile::scan::section(fd, section, found) == 0,
                    "the file cannot be scanned");
  ::close(fd);
  rd::fuzz::require(names == doc.sectionNames(), "the scan lists other sections than the file holds");
  rd::fuzz::require(found.size == file.size() && found.offset + found.length <= file.size() &&
                        found.bytes == file.substr(found.offset, found.length),
                    "the section found is not where it says");
  // What the proof after our own replace reads back: the section begins a header line, and
  // so does what follows it.
  std::string_view rest(file);
  rd::fuzz::require(!found.found || (rd::profile::scan::startsHeader(rest.substr(found.offset)) &&
                                     (found.offset + found.length == file.size() ||
                                      rd::profile::scan::startsHeader(rest.substr(found.offset + found.length)))),
                    "a section found does not begin a header line, or what follows it does not");
  Document part = Document::parse(std::string(found.bytes), found.newline);
  rd::fuzz::require(part.value(section, key) == doc.value(section, key) && part.keyNames(section) == doc.keyNames(section),
                    "the section found answers otherwise than the whole file");
  if (what == 'S') {
    doc.removeSection(section);
  } else if (what == 'k') {
    doc.removeKey(section, key);
  } else {
    if (value.find_first_of("\r\n") != std::string::npos || value.find('\0') != std::string::npos ||
        rd::profile::trimBlanks(value) != value || (value.size() >= 2 && value.front() == '"' && value.back() == '"'))
      return 0;
    doc.setValue(section, key, value);
    changesValue = true;
  }

  if (what == 'S') {
    part.removeSection(section);
  } else if (what == 'k') {
    part.removeKey(section, key);
  } else {
    part.setValue(section, key, value);
  }
  std::string spliced = found.found ? file.substr(0, found.offset) + part.text() + file.substr(found.offset + found.length)
                                    : file + (!file.empty() && file.back() != '\n' && !part.text().empty() ? found.newline : "") +
                                          part.text();
  rd::fuzz::require(spliced == doc.text(), "the section edited in its place is not the file edited");

  Document again = Document::parse(doc.text());
  rd::fuzz::require(again.text() == doc.text(), "a written file does not read back as written");
  if (changesValue) rd::fuzz::require(again.value(section, key) == value, "the value written does not read back");
  if (what == 'k') {
    // The first of the name goes; a second of the same name is then the one that reads.
    std::size_t was = occurrences(before, section, key);
    rd::fuzz::require(occurrences(again.sections(), section, key) == (was ? was - 1 : 0), "a removed key is still there");
  }
  if (what != 'S') rd::fuzz::require(comments(doc.text()) == comments(file), "an edit lost or made a comment");
  for (const auto& s : before) {
    if (rd::profile::sameName(s.name, section) && what == 'S') continue;
    for (const auto& [k, v] : s.entries) {
      if (rd::profile::sameName(s.name, section) && rd::profile::sameName(k, key)) continue;
      rd::fuzz::require(again.value(s.name, k) == Document::parse(file).value(s.name, k),
                        "an edit changed a value it did not name");
    }
  }
  return 0;
}
