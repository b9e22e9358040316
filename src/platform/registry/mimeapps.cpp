/*
 * Reads and edits one MIME type's entry in the Default Applications group of a text that is held
 * in memory. Each operation splits the text into lines that keep their own endings, finds the
 * group and the type's line with locate(), changes only the lines concerned and joins the rest
 * back unchanged. setDefault() records what it did in a Replaced, which restore() later needs to
 * undo exactly that change. formatReplaced() and parseReplaced() carry the record through text in
 * between.
 */
#include "platform/registry/mimeapps.h"

#include <strings.h>

#include <vector>

namespace rd::registry::mimeapps {
namespace {

constexpr const char* kGroup = "[Default Applications]";

// A line and its end ("\n", "\r\n", or nothing for a last line without one).
struct Line {
  std::string body;
  std::string end;
};

// Joining the result gives back the input exactly: "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}. A
// final line break adds no empty line after it, and an empty text gives no lines.
std::vector<Line> split(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) {
      lines.push_back({text.substr(at), ""});
      break;
    }
    // The nl > at test keeps an empty line from looking at the character before its own start,
    // which for the first line would lie outside the text.
    std::size_t bodyEnd = nl > at && text[nl - 1] == '\r' ? nl - 1 : nl;
    lines.push_back({text.substr(at, bodyEnd - at), text.substr(bodyEnd, nl + 1 - bodyEnd)});
    at = nl + 1;
  }
  return lines;
}

std::string join(const std::vector<Line>& lines) {
  std::string out;
  for (const auto& l : lines) out += l.body + l.end;
  return out;
}

std::string trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool isGroup(const Line& l) {
  std::string t = trimmed(l.body);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

bool isOurGroup(const Line& l) { return trimmed(l.body) == kGroup; }

// The key of a "key = value" line, or empty.
std::string keyOf(const Line& l) {
  std::string t = trimmed(l.body);
  if (t.empty() || t[0] == '#') return {};
  std::size_t eq = t.find('=');
  return eq == std::string::npos ? std::string() : trimmed(t.substr(0, eq));
}

// Meant for a line that locate() matched by its key, where an = is known to be present.
std::string valueOf(const Line& l) {
  std::size_t eq = l.body.find('=');
  return trimmed(l.body.substr(eq + 1));
}

bool sameType(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

struct Place {
  std::optional<std::size_t> group;  // the header line
  std::size_t groupEnd = 0;          // the line after the group's last line
  std::optional<std::size_t> line;   // the type's line
};

// Only the first group with our header counts, and within it the first line for the type. groupEnd
// is the index of the next header, or lines.size() when the group runs to the end of the text.
Place locate(const std::vector<Line>& lines, const std::string& type) {
  Place p;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isOurGroup(lines[i])) continue;
    p.group = i;
    std::size_t j = i + 1;
    for (; j < lines.size() && !isGroup(lines[j]); ++j)
      if (!p.line && sameType(keyOf(lines[j]), type)) p.line = j;
    p.groupEnd = j;
    break;
  }
  return p;
}

// Takes the first line ending in use, so added lines match a file written with "\r\n".
std::string lineEndOf(const std::vector<Line>& lines) {
  for (const auto& l : lines)
    if (!l.end.empty()) return l.end;
  return "\n";
}

}  // namespace

std::optional<std::string> defaultHandler(const std::string& text, const std::string& type) {
  auto lines = split(text);
  Place p = locate(lines, type);
  if (!p.line) return std::nullopt;
  std::string value = valueOf(lines[*p.line]);
  // The value is a list separated by semicolons: "a.desktop;b.desktop;" gives "a.desktop". Without
  // a semicolon find() returns npos and the whole value is taken.
  std::string first = trimmed(value.substr(0, value.find(';')));
  if (first.empty()) return std::nullopt;
  return first;
}

// Sets only the fields of `replaced` that apply and clears none, so the caller should pass a fresh
// one.
std::string setDefault(const std::string& text, const std::string& type, const std::string& desktopId,
                       Replaced& replaced) {
  auto lines = split(text);
  std::string eol = lineEndOf(lines);
  Place p = locate(lines, type);
  std::string ours = type + "=" + desktopId + ";";
  if (p.line) {
    replaced.line = lines[*p.line].body;
    lines[*p.line].body = ours;
    return join(lines);
  }
  // New lines go after the group's last line that is not blank, or at the end.
  std::vector<Line> added;
  std::size_t at;
  if (p.group) {
    at = p.groupEnd;
    while (at > *p.group + 1 && trimmed(lines[at - 1].body).empty()) --at;
  } else {
    replaced.addedGroup = true;
    added.push_back({kGroup, eol});
    at = lines.size();
  }
  added.push_back({ours, eol});
  // A last line without an ending would otherwise run together with the first added line.
  if (at > 0 && lines[at - 1].end.empty()) {
    lines[at - 1].end = eol;
    replaced.addedLineEnd = true;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  return join(lines);
}

std::string restore(const std::string& text, const std::string& type, const Replaced& replaced) {
  auto lines = split(text);
  Place p = locate(lines, type);
  if (!p.line) return text;
  if (replaced.line) {
    lines[*p.line].body = *replaced.line;
    return join(lines);
  }
  std::size_t first = *p.line;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first));
  // The erased line lay inside the group, so the group's end moves up by one. The header goes only
  // if nothing else, not even a blank line, is left under it.
  --p.groupEnd;
  if (replaced.addedGroup && p.groupEnd == *p.group + 1) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*p.group));
    first = *p.group;
  }
  // The ending is taken off again only when the removed lines were the last ones. If text was
  // added after them since, the ending still separates two lines.
  if (replaced.addedLineEnd && first > 0 && first == lines.size()) lines[first - 1].end.clear();
  return join(lines);
}

// "line-none" has no branch of its own in parseReplaced(): it leaves `line` unset, which differs
// from "line=" with nothing after it.
std::string formatReplaced(const Replaced& r) {
  std::string out = r.line ? "line=" + *r.line + "\n" : "line-none\n";
  if (r.addedGroup) out += "added-group\n";
  if (r.addedLineEnd) out += "added-line-end\n";
  if (r.createdFile) out += "created-file\n";
  return out;
}

Replaced parseReplaced(const std::string& text) {
  Replaced r;
  for (const auto& l : split(text)) {
    if (l.body.rfind("line=", 0) == 0) r.line = l.body.substr(5);
    else if (l.body == "added-group") r.addedGroup = true;
    else if (l.body == "added-line-end") r.addedLineEnd = true;
    else if (l.body == "created-file") r.createdFile = true;
  }
  return r;
}

}  // namespace rd::registry::mimeapps
