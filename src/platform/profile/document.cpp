#include "platform/profile/document.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/base/letters.h"

namespace rd::profile {
namespace {

// Offsets into the bytes are 32 bits wide.
constexpr std::size_t kMaxBytes = std::size_t{1} << 32;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view unquote(std::string_view v) {
  // A lone quote is both front and back; the length test keeps it as text. Only one pair is taken
  // off, and blanks inside it stay.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

bool containsName(const std::vector<std::string>& names, std::string_view name) {
  for (const auto& n : names)
    if (sameName(n, name)) return true;
  return false;
}

// The text of the line [start, end) of `bytes`, without its break.
std::string_view textOf(std::string_view bytes, std::size_t start, std::size_t end) {
  if (end > start && bytes[end - 1] == '\n') {
    --end;
    // A CR counts as part of the break only directly before the LF. On a last line without LF it
    // stays in the text.
    if (end > start && bytes[end - 1] == '\r') --end;
  }
  return bytes.substr(start, end - start);
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so names of different length cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerCase1252(static_cast<unsigned char>(a[i])) != lowerCase1252(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

Document::Line Document::classify(std::string_view text) {
  Line line;
  // A reader in C would stop at a NUL byte; so does the meaning of the line.
  std::string_view logical = trimBlanks(text.substr(0, text.find('\0')));
  if (logical.empty() || logical.front() == ';') return line;
  if (logical.front() == '[') {
    auto close = logical.find(']');
    // A bracket that is never closed makes no header, and the line is not tried as an entry even
    // if it holds an equals sign.
    if (close == std::string_view::npos) return line;
    line.kind = Kind::Header;
    // Text after the first closing bracket is ignored: "[ Video ] x" is named "Video".
    line.name = trimBlanks(logical.substr(1, close - 1));
    return line;
  }
  // The first equals sign divides the line, so "a = b=c" has the name "a" and the value "b=c".
  // "=x" is an entry with an empty name.
  auto eq = logical.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = Kind::Entry;
  line.name = trimBlanks(logical.substr(0, eq));
  line.value = unquote(trimBlanks(logical.substr(eq + 1)));
  return line;
}

// Must fold letters exactly as sameName does: names that are equal there need equal hashes, or
// findSection would miss them.
std::uint32_t Document::hashName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ lowerCase1252(static_cast<unsigned char>(c))) * 16777619u;
  return h;
}

Document Document::parse(std::string&& bytes) {
  if (bytes.size() >= kMaxBytes) throw std::bad_alloc();
  Document doc;
  // The file's first line break decides the one that inserted lines get; existing lines keep
  // theirs, even in a mixed file.
  if (auto lf = bytes.find('\n'); lf != std::string::npos)
    doc.newline_ = lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
  doc.bytes_ = std::move(bytes);
  // Taken after the move, since moving a short string can change where its bytes lie.
  const char* data = doc.bytes_.data();
  const std::size_t size = doc.bytes_.size();
  std::size_t lines = static_cast<std::size_t>(std::count(data, data + size, '\n'));
  // Text after the last LF is a line of its own, but a final LF opens no further line: "a\nb" and
  // "a\nb\n" both have two, and an empty file has none.
  if (size > 0 && data[size - 1] != '\n') ++lines;
  doc.starts_.reserve(lines);
  for (std::size_t pos = 0; pos < size;) {
    doc.starts_.push_back(static_cast<Offset>(pos));
    const void* lf = std::memchr(data + pos, '\n', size - pos);
    std::size_t next = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : size;
    // Only a line whose first visible character is a bracket can be a header.
    std::size_t first = pos;
    while (first < next && isBlank(data[first])) ++first;
    if (first < next && data[first] == '[' && classify(textOf(doc.bytes_, pos, next)).kind == Kind::Header)
      doc.headers_.push_back(static_cast<std::uint32_t>(doc.starts_.size() - 1));
    pos = next;
  }
  doc.rebuildIndex();
  return doc;
}

Document Document::parse(std::string&& bytes, std::string_view newline) {
  Document doc = parse(std::move(bytes));
  doc.newline_ = newline;
  return doc;
}

std::size_t Document::footprint() const {
  return bytes_.capacity() + starts_.capacity() * sizeof(Offset) + headers_.capacity() * sizeof(std::uint32_t) +
         index_.capacity() * sizeof(Named);
}

// The end includes the line's break, so it is also where the next line starts.
std::size_t Document::lineEnd(std::size_t line) const {
  return line + 1 < starts_.size() ? starts_[line + 1] : bytes_.size();
}

std::string_view Document::lineText(std::size_t line) const { return textOf(bytes_, starts_[line], lineEnd(line)); }

// Reads the names through starts_ and headers_, so both must already be right. Ordering equal
// hashes by header position puts the first of several sections with the same name in front.
void Document::rebuildIndex() {
  index_.clear();
  index_.reserve(headers_.size());
  for (std::size_t k = 0; k < headers_.size(); ++k)
    index_.push_back(Named{hashName(lineAt(headers_[k]).name), static_cast<std::uint32_t>(k)});
  std::sort(index_.begin(), index_.end(),
            [](const Named& a, const Named& b) { return a.hash != b.hash ? a.hash < b.hash : a.header < b.header; });
}

std::size_t Document::findSection(std::string_view name) const {
  name = trimBlanks(name);
  std::uint32_t h = hashName(name);
  auto it = std::lower_bound(index_.begin(), index_.end(), h, [](const Named& n, std::uint32_t v) { return n.hash < v; });
  // Different names can share a hash, so each candidate's name is compared too. Among sections of
  // the same name the first in the file is returned.
  for (; it != index_.end() && it->hash == h; ++it)
    if (sameName(lineAt(headers_[it->header]).name, name)) return headers_[it->header];
  return npos;
}

std::size_t Document::sectionEnd(std::size_t header) const {
  // The first header after this one ends the section; comments and blank lines before that header
  // still belong to this section.
  auto it = std::upper_bound(headers_.begin(), headers_.end(), static_cast<std::uint32_t>(header));
  return it == headers_.end() ? lineCount() : *it;
}

std::size_t Document::findKey(std::size_t header, std::string_view key) const {
  key = trimBlanks(key);
  for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i) {
    Line line = lineAt(i);
    // The first match wins, so a later line with the same key has no effect on lookups.
    if (line.kind == Kind::Entry && sameName(line.name, key)) return i;
  }
  return npos;
}

// nullopt means that the section or key is absent; a key written as "key=" gives an empty string
// instead.
std::optional<std::string> Document::value(std::string_view section, std::string_view key) const {
  auto header = findSection(section);
  if (header == npos) return std::nullopt;
  auto line = findKey(header, key);
  if (line == npos) return std::nullopt;
  return std::string(lineAt(line).value);
}

std::vector<std::string> Document::sectionNames() const {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < headers_.size(); ++k) {
    std::string_view name = lineAt(headers_[k]).name;
    // Listed where a name first stands.
    if (!name.empty() && findSection(name) == headers_[k]) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> Document::keyNames(std::string_view section) const {
  std::vector<std::string> names;
  auto header = findSection(section);
  if (header == npos) return names;
  for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i) {
    Line line = lineAt(i);
    // A repeated key is listed once, in the spelling and place of its first line.
    if (line.kind == Kind::Entry && !line.name.empty() && !containsName(names, line.name))
      names.emplace_back(line.name);
  }
  return names;
}

std::vector<Section> Document::sections() const {
  std::vector<Section> out;
  for (std::size_t i = 0; i < lineCount(); ++i) {
    Line line = lineAt(i);
    if (line.kind == Kind::Header) {
      // Unlike sectionNames, this keeps sections with repeated or empty names as separate items.
      // Entries before the first header are dropped.
      out.push_back(Section{std::string(line.name), {}});
    } else if (line.kind == Kind::Entry && !out.empty()) {
      out.back().entries.emplace_back(line.name, line.value);
    }
  }
  return out;
}

// Replaces bytes within one line, so line numbers stay as they are. headers_ and index_ are not
// updated: the edit must not add or remove a break, nor touch a header.
void Document::splice(std::size_t line, std::size_t from, std::size_t to, std::string_view with) {
  if (bytes_.size() - (to - from) + with.size() >= kMaxBytes) throw std::bad_alloc();
  bytes_.replace(from, to - from, with);
  // Replacing 5 bytes by 3 gives 2^32 - 2, and adding that to a 32-bit offset takes 2 away.
  auto delta = static_cast<Offset>(with.size() - (to - from));  // wraps for a shrink, as the offsets do
  for (std::size_t j = line + 1; j < starts_.size(); ++j) starts_[j] += delta;
}

void Document::insertLine(std::size_t at, std::string_view text) {
  std::size_t pos = at < lineCount() ? starts_[at] : bytes_.size();
  std::string add;
  // The line we follow may be the file's last, written without a break.
  if (at > 0 && at == lineCount() && lineText(at - 1).size() == lineEnd(at - 1) - starts_[at - 1]) add = newline_;
  // The new line starts after any break supplied for its predecessor: behind a file of just "a=1"
  // with CRLF, pos is 3 and start is 5.
  std::size_t start = pos + add.size();
  add.append(text);
  add += newline_;
  if (bytes_.size() + add.size() >= kMaxBytes) throw std::bad_alloc();
  bytes_.insert(pos, add);
  for (std::size_t j = at; j < starts_.size(); ++j) starts_[j] += static_cast<Offset>(add.size());
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<Offset>(start));
  // k counts the headers above the new line. Those from k on move down one line, whether or not
  // the new line is a header itself.
  auto k = static_cast<std::size_t>(std::lower_bound(headers_.begin(), headers_.end(), static_cast<std::uint32_t>(at)) -
                                    headers_.begin());
  for (std::size_t j = k; j < headers_.size(); ++j) ++headers_[j];
  if (classify(text).kind != Kind::Header) return;
  headers_.insert(headers_.begin() + static_cast<std::ptrdiff_t>(k), static_cast<std::uint32_t>(at));
  // index_ refers to positions in headers_, not to lines, so it changes only when a header is
  // added. Raising every position from k on keeps its sort order.
  for (auto& n : index_)
    if (n.header >= k) ++n.header;
  Named added{hashName(lineAt(at).name), static_cast<std::uint32_t>(k)};
  auto place = std::lower_bound(index_.begin(), index_.end(), added, [](const Named& a, const Named& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.header < b.header;
  });
  index_.insert(place, added);
}

// Removes lines first up to but not including last; the range must not be empty, as last - 1 is
// read. Both byte bounds are taken before starts_ changes.
void Document::eraseLines(std::size_t first, std::size_t last) {
  std::size_t from = starts_[first], to = lineEnd(last - 1);
  bytes_.erase(from, to - from);
  auto removed = static_cast<Offset>(to - from);
  for (std::size_t j = last; j < starts_.size(); ++j) starts_[j] -= removed;
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(first), starts_.begin() + static_cast<std::ptrdiff_t>(last));
  auto lo = std::lower_bound(headers_.begin(), headers_.end(), static_cast<std::uint32_t>(first));
  auto hi = std::lower_bound(lo, headers_.end(), static_cast<std::uint32_t>(last));
  bool headersGone = lo != hi;
  for (auto it = hi; it != headers_.end(); ++it) *it -= static_cast<std::uint32_t>(last - first);
  headers_.erase(lo, hi);
  // Without a removed header, names and positions in headers_ are unchanged and index_ still
  // holds.
  if (headersGone) rebuildIndex();
}

// Returns whether the bytes changed, which tells a caller if there is anything to write.
bool Document::setValue(std::string_view section, std::string_view key, std::string_view value) {
  section = trimBlanks(section);
  key = trimBlanks(key);
  auto header = findSection(section);
  if (header == npos) {
    std::size_t end = lineCount();
    insertLine(end, "[" + std::string(section) + "]");
    insertLine(end + 1, std::string(key) + "=" + std::string(value));
    return true;
  }
  if (auto at = findKey(header, key); at != npos) {
    // The key keeps the spelling the file gave it, and the line its own ending.
    std::string text = std::string(lineAt(at).name) + "=" + std::string(value);
    std::string_view old = lineText(at);
    // The raw text is compared, not the parsed value: "a = 1" set to 1 still becomes "a=1" and
    // counts as a change.
    if (old == text) return false;
    splice(at, starts_[at], starts_[at] + old.size(), text);
    return true;
  }
  std::size_t after = header;
  for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
    if (lineAt(i).kind == Kind::Entry) after = i;
  insertLine(after + 1, std::string(key) + "=" + std::string(value));
  return true;
}

// Removes only the first line with this key; a later duplicate stays and is what findKey returns
// next.
bool Document::removeKey(std::string_view section, std::string_view key) {
  auto header = findSection(section);
  if (header == npos) return false;
  auto at = findKey(header, key);
  if (at == npos) return false;
  eraseLines(at, at + 1);
  return true;
}

bool Document::removeSection(std::string_view section) {
  auto header = findSection(section);
  if (header == npos) return false;
  // Everything up to the next header goes, comments included. A later section of the same name
  // stays and becomes the one that is found.
  eraseLines(header, sectionEnd(header));
  return true;
}

}  // namespace rd::profile
