#include "platform/profile/document.h"

#include "platform/base/letters.h"

namespace rd::profile {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

bool containsName(const std::vector<std::string>& names, std::string_view name) {
  for (const auto& n : names)
    if (sameName(n, name)) return true;
  return false;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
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

Document::Line Document::classify(std::string text, std::string eol) {
  Line line;
  line.text = std::move(text);
  line.eol = std::move(eol);
  // A reader in C would stop at a NUL byte; so does the meaning of the line.
  std::string_view logical(line.text);
  logical = trimBlanks(logical.substr(0, logical.find('\0')));
  if (logical.empty() || logical.front() == ';') return line;
  if (logical.front() == '[') {
    auto close = logical.find(']');
    if (close == std::string_view::npos) return line;
    line.kind = Kind::Header;
    line.name = trimBlanks(logical.substr(1, close - 1));
    return line;
  }
  auto eq = logical.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = Kind::Entry;
  line.name = trimBlanks(logical.substr(0, eq));
  line.value = unquote(trimBlanks(logical.substr(eq + 1)));
  return line;
}

Document Document::parse(std::string_view bytes) {
  Document doc;
  if (auto lf = bytes.find('\n'); lf != std::string_view::npos)
    doc.newline_ = lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    auto lf = bytes.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::size_t textEnd = end;
    if (lf != std::string_view::npos && end > pos && bytes[end - 1] == '\r') --textEnd;
    std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
    doc.lines_.push_back(classify(std::string(bytes.substr(pos, textEnd - pos)),
                                  std::string(bytes.substr(textEnd, next - textEnd))));
    pos = next;
  }
  return doc;
}

std::string Document::text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line.text;
    out += line.eol;
  }
  return out;
}

std::size_t Document::findSection(std::string_view name) const {
  name = trimBlanks(name);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Header && sameName(lines_[i].name, name)) return i;
  return npos;
}

std::size_t Document::sectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Header) ++i;
  return i;
}

std::size_t Document::findKey(std::size_t header, std::string_view key) const {
  key = trimBlanks(key);
  for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
    if (lines_[i].kind == Kind::Entry && sameName(lines_[i].name, key)) return i;
  return npos;
}

std::optional<std::string> Document::value(std::string_view section, std::string_view key) const {
  auto header = findSection(section);
  if (header == npos) return std::nullopt;
  auto line = findKey(header, key);
  if (line == npos) return std::nullopt;
  return lines_[line].value;
}

std::vector<std::string> Document::sectionNames() const {
  std::vector<std::string> names;
  for (const auto& line : lines_)
    if (line.kind == Kind::Header && !line.name.empty() && !containsName(names, line.name))
      names.push_back(line.name);
  return names;
}

std::vector<std::string> Document::keyNames(std::string_view section) const {
  std::vector<std::string> names;
  auto header = findSection(section);
  if (header == npos) return names;
  for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i) {
    const auto& line = lines_[i];
    if (line.kind == Kind::Entry && !line.name.empty() && !containsName(names, line.name))
      names.push_back(line.name);
  }
  return names;
}

std::vector<Section> Document::sections() const {
  std::vector<Section> out;
  for (const auto& line : lines_) {
    if (line.kind == Kind::Header) {
      out.push_back(Section{line.name, {}});
    } else if (line.kind == Kind::Entry && !out.empty()) {
      out.back().entries.emplace_back(line.name, line.value);
    }
  }
  return out;
}

void Document::insertLine(std::size_t at, std::string text) {
  // The line we follow may be the file's last, written without a break.
  if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = newline_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), classify(std::move(text), newline_));
}

void Document::setValue(std::string_view section, std::string_view key, std::string_view value) {
  section = trimBlanks(section);
  key = trimBlanks(key);
  auto header = findSection(section);
  if (header == npos) {
    std::size_t end = lines_.size();
    insertLine(end, "[" + std::string(section) + "]");
    insertLine(end + 1, std::string(key) + "=" + std::string(value));
    return;
  }
  if (auto at = findKey(header, key); at != npos) {
    // The key keeps the spelling the file gave it, and the line its own ending.
    Line& line = lines_[at];
    line = classify(line.name + "=" + std::string(value), std::move(line.eol));
    return;
  }
  std::size_t after = header;
  for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
    if (lines_[i].kind == Kind::Entry) after = i;
  insertLine(after + 1, std::string(key) + "=" + std::string(value));
}

bool Document::removeKey(std::string_view section, std::string_view key) {
  auto header = findSection(section);
  if (header == npos) return false;
  auto at = findKey(header, key);
  if (at == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool Document::removeSection(std::string_view section) {
  auto header = findSection(section);
  if (header == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
               lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
  return true;
}

}  // namespace rd::profile
