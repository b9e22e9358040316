/*
 * Turns a registry tree into REGEDIT4 text and back. Writing walks each root depth first and picks
 * for every value the plainest form that keeps its type and bytes. Reading is done by Parser,
 * which pulls lines from Lines, lets a section line select the current key and stores the
 * following values in it. It stops at the first line it cannot read, leaving in the tree what was
 * stored before. The two halves must stay in step: what quote(), appendHex() and appendValue()
 * produce has to be understood by unquote(), hexValue() and value().
 */
#include "platform/registry/regedit4.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace rd::registry {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
// Compared with the line length after each byte's digits. The comma and backslash that follow at a
// wrap are not counted, so a wrapped line can reach 78 characters.
constexpr std::size_t kHexLineWidth = 76;

// ---- writing ----

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// REG_SZ text with exactly one terminating zero and nothing that would break the line.
bool isPlainText(const Value& v) {
  // Data that fails here is written as hex bytes instead: text without its final zero, with a
  // second zero or with a line break would not come back the same from the quoted form. The check
  // for empty data also keeps back() and end() - 1 valid.
  if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
  return std::none_of(v.data.begin(), v.data.end() - 1, [](BYTE b) { return b == 0 || b == '\r' || b == '\n'; });
}

void appendHex(std::string& out, std::string_view prefix, const std::vector<BYTE>& data) {
  out += prefix;
  // The value's name and prefix are already on this line and count towards its width. With no line
  // break in `out`, rfind() gives npos and adding 1 wraps to 0.
  std::size_t lineStart = out.rfind('\n') + 1;
  char byte[3];
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i > 0) {
      out += ',';
      if (out.size() - lineStart + 2 > kHexLineWidth) {
        out += "\\\n  ";
        // The two blanks of indentation belong to the new line. A full continuation line therefore
        // holds 25 bytes: 2 + 25 * 2 digits + 24 commas = 76.
        lineStart = out.size() - 2;
      }
    }
    std::snprintf(byte, sizeof byte, "%02x", data[i]);
    out += byte;
  }
}

void appendValue(std::string& out, const Value& v) {
  out += v.name.empty() ? "@" : quote(v.name);
  out += '=';
  if (isPlainText(v)) {
    out += quote(std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    char text[16];
    // The lowest byte comes first in the data: 01 02 00 00 is written as dword:00000201. The top
    // byte is widened before the shift so that it cannot run into the sign bit of an int.
    DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<DWORD>(v.data[3]) << 24);
    std::snprintf(text, sizeof text, "dword:%08x", static_cast<unsigned>(d));
    out += text;
  } else if (v.type == REG_BINARY) {
    appendHex(out, "hex:", v.data);
  } else {
    // A REG_DWORD that is not four bytes long and a REG_SZ that is not plain text also end up
    // here, with their type number in the prefix.
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(v.type));
    appendHex(out, prefix, v.data);
  }
  out += '\n';
}

// Writes the section even for a key without values, since otherwise an empty key would be lost on
// the next read. Parents come before their children.
void appendKey(std::string& out, const Key& key, const std::string& path) {
  out += "[" + path + "]\n";
  for (const Value& v : key.values()) appendValue(out, v);
  out += '\n';
  for (const auto& child : key.children()) appendKey(out, *child, path + "\\" + child->name());
}

// ---- reading ----

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Hands out the text line by line without copying, so the text must outlive it. number() is the
// 1-based number of the line last returned.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    // The number_ test lets an empty text yield one empty line, while a line break at the very end
    // does not produce an extra line.
    if (pos_ > text_.size() || (pos_ == text_.size() && number_ > 0)) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t number_ = 0;
};

// A quoted text at the start of `s`; `s` is left after the closing quote. A backslash
// before anything but a quote or a backslash stands for itself.
std::optional<std::string> unquote(std::string_view& s) {
  if (s.empty() || s.front() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return out;
    }
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) c = s[++i];
    out += c;
  }
  return std::nullopt;
}

// Accepts from one to maxDigits digits of either case. The callers pass 2 or 8, which keeps the
// result within a byte or 32 bits.
std::optional<unsigned long> parseHexNumber(std::string_view s, std::size_t maxDigits) {
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  unsigned long n = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    n = n * 16 + static_cast<unsigned long>(d);
  }
  return n;
}

// Nothing but blanks is a valid empty list, but an empty item is not: "01,,02" and "01," both
// fail.
std::optional<std::vector<BYTE>> parseHexList(std::string_view s) {
  std::vector<BYTE> out;
  s = trim(s);
  if (s.empty()) return out;
  while (true) {
    std::size_t cut = s.find(',');
    auto byte = parseHexNumber(trim(s.substr(0, cut)), 2);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<BYTE>(*byte));
    if (cut == std::string_view::npos) return out;
    s.remove_prefix(cut + 1);
  }
}

// Good for one run() only, as the position in the text, the current key and the outcome carry over
// from line to line.
class Parser {
 public:
  Parser(std::string_view text, Tree& tree) : lines_(text), tree_(tree) {}

  ParseOutcome run() {
    std::string_view line;
    if (!lines_.next(line)) return {};
    // Skips a UTF-8 byte order mark, which would otherwise make the header comparison fail.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (trim(line) != kHeader) {
      if (onlyBlankFollows(line)) return {};
      // The line number is fixed at 1 because onlyBlankFollows() may already have read further
      // lines.
      return {false, 1, "the first line is not REGEDIT4"};
    }
    while (lines_.next(line)) {
      line = trim(line);
      if (line.empty() || line.front() == ';') continue;
      bool ok = line.front() == '[' ? section(line) : value(line);
      if (!ok) return outcome_;
    }
    return {};
  }

 private:
  // An empty file (or blanks only) holds an empty registry.
  bool onlyBlankFollows(std::string_view first) {
    if (!trim(first).empty()) return false;
    std::string_view line;
    while (lines_.next(line))
      if (!trim(line).empty()) return false;
    return true;
  }

  ParseOutcome fail(std::string reason) {
    // Uses the line last read, so an error in a hex value spread over several lines is reported at
    // the last of them.
    outcome_ = {false, lines_.number(), std::move(reason)};
    return outcome_;
  }
  bool reject(std::string reason) {
    fail(std::move(reason));
    return false;
  }

  bool section(std::string_view line) {
    // run() passes only trimmed lines that are not empty and start with [, so back() is valid and
    // the line has at least two characters once this test is passed.
    if (line.back() != ']') return reject("a key line does not end with ]");
    auto path = parseKeyPath(line.substr(1, line.size() - 2));
    if (!path) return reject("a key path is not valid");
    // Later values go to this key until the next section line.
    current_ = &tree_.create(*path);
    return true;
  }

  bool value(std::string_view line) {
    if (!current_) return reject("a value stands before any key");
    std::string name;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else {
      // On success unquote() also moves `line` past the closing quote, so what remains starts at
      // the =.
      auto quoted = unquote(line);
      if (!quoted) return reject("a value name is not in quotes");
      name = std::move(*quoted);
    }
    line = trim(line);
    if (line.empty() || line.front() != '=') return reject("a value name is not followed by =");
    line = trim(line.substr(1));

    if (!line.empty() && line.front() == '"') {
      auto text = unquote(line);
      if (!text || !trim(line).empty()) return reject("a text value is not in quotes");
      std::vector<BYTE> data(text->begin(), text->end());
      // Puts back the terminating zero that appendValue() leaves out of the quoted form.
      data.push_back(0);
      current_->setValue(name, REG_SZ, std::move(data));
      return true;
    }
    if (line.starts_with("dword:")) {
      auto n = parseHexNumber(line.substr(6), 8);
      if (!n) return reject("a dword value is not 8 hex digits");
      std::vector<BYTE> data{static_cast<BYTE>(*n), static_cast<BYTE>(*n >> 8), static_cast<BYTE>(*n >> 16),
                             static_cast<BYTE>(*n >> 24)};
      current_->setValue(name, REG_DWORD, std::move(data));
      return true;
    }
    if (line.starts_with("hex")) return hexValue(name, line.substr(3));
    return reject("a value is neither text, dword nor hex");
  }

  bool hexValue(const std::string& name, std::string_view rest) {
    DWORD type = REG_BINARY;
    if (!rest.empty() && rest.front() == '(') {
      std::size_t close = rest.find(')');
      // For "(7):" the closing parenthesis is at 2, so one character, "7", is parsed. A missing
      // parenthesis is treated like a bad number, before `close` is used to cut the text.
      auto n = close == std::string_view::npos ? std::nullopt : parseHexNumber(rest.substr(1, close - 1), 8);
      if (!n) return reject("a hex value type is not a hex number");
      type = static_cast<DWORD>(*n);
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return reject("a hex value has no :");
    std::string bytes(rest.substr(1));
    // The lines are already trimmed, so a continuation backslash is the last character even if
    // blanks followed it in the file. Only the backslash is dropped; the comma before it stays and
    // joins the bytes: "01,\" and "02" become "01,02".
    while (!bytes.empty() && bytes.back() == '\\') {
      bytes.pop_back();
      std::string_view more;
      if (!lines_.next(more)) return reject("a hex value continues past the end of the file");
      bytes += trim(more);
    }
    auto data = parseHexList(bytes);
    if (!data) return reject("a hex value holds something that is not a byte");
    current_->setValue(name, type, std::move(*data));
    return true;
  }

  Lines lines_;
  Tree& tree_;
  Key* current_ = nullptr;
  ParseOutcome outcome_;
};

}  // namespace

std::string formatRegedit4(const Tree& tree) {
  std::string out = std::string(kHeader) + "\n\n";
  for (Root r : kAllRoots) {
    const Key& root = tree.root(r);
    std::string path(longName(r));
    // A root gets a section only when it holds values itself; its children are written either way.
    if (!root.values().empty()) {
      out += "[" + path + "]\n";
      for (const Value& v : root.values()) appendValue(out, v);
      out += '\n';
    }
    for (const auto& child : root.children()) appendKey(out, *child, path + "\\" + child->name());
  }
  return out;
}

ParseOutcome parseRegedit4(std::string_view text, Tree& into) { return Parser(text, into).run(); }

}  // namespace rd::registry
