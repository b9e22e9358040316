#include "platform/profile/scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/base/letters.h"
#include "platform/profile/document.h"

namespace rd::profile::scan {
namespace {

constexpr std::size_t kPiece = 64 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// As Document reads a line that starts with a bracket (`text`, up to its line feed): a
// header up to the first ']', unless a NUL ends the line before it.
std::optional<std::string_view> headerName(std::string_view text) {
  const void* close = std::memchr(text.data(), ']', text.size());
  if (!close) return std::nullopt;
  auto at = static_cast<std::size_t>(static_cast<const char*>(close) - text.data());
  if (std::memchr(text.data(), '\0', at)) return std::nullopt;
  return trimBlanks(text.substr(1, at - 1));
}

// Reads the file in pieces and calls `header(offset, name)` for every section header line,
// in file order, until it returns false. Notes the first line break; `ended` when it read
// to the end, and then the size and the last byte.
template <class Header>
int scanHeaders(int fd, Found& file, bool& ended, Header header) {
  ended = false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  const char* buf = piece.get();
  std::uint64_t base = 0;
  bool blankSinceBreak = true;  // at `pos`: nothing but blanks since the last line feed
  std::uint64_t lineStart = 0;  // and where that line starts
  bool pendingLine = false;     // a bracket line that goes on into the next piece
  std::string pending;
  bool newlineKnown = false;
  char last = '\n';
  bool more = true;
  auto visit = [&](std::uint64_t start, std::string_view text) {
    if (auto name = headerName(text)) more = header(start, *name);
  };
  while (more) {
    ssize_t got = ::read(fd, piece.get(), kPiece);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    auto n = static_cast<std::size_t>(got);
    if (!newlineKnown) {
      if (const void* lf = std::memchr(buf, '\n', n)) {
        auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - buf);
        file.newline = (at > 0 ? buf[at - 1] : last) == '\r' ? "\r\n" : "\n";
        newlineKnown = true;
      }
    }
    std::size_t pos = 0;
    if (pendingLine) {
      const void* lf = std::memchr(buf, '\n', n);
      std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buf) : n;
      pending.append(buf, end);
      if (lf) {
        pendingLine = false;
        visit(lineStart, pending);
        pending.clear();
        pos = end + 1;
        blankSinceBreak = true;
        lineStart = base + pos;
      } else {
        pos = n;
      }
    }
    while (more && pos < n) {
      const void* hit = std::memchr(buf + pos, '[', n - pos);
      if (!hit) break;
      auto p = static_cast<std::size_t>(static_cast<const char*>(hit) - buf);
      std::size_t q = p;
      while (q > pos && isBlank(buf[q - 1])) --q;
      bool atStart = q > pos ? buf[q - 1] == '\n' : blankSinceBreak;
      if (q > pos && atStart) lineStart = base + q;
      if (!atStart) {
        pos = p + 1;
        blankSinceBreak = false;
        continue;
      }
      const void* lf = std::memchr(buf + p, '\n', n - p);
      if (!lf) {
        pendingLine = true;
        pending.assign(buf + p, n - p);
        pos = n;
        break;
      }
      auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - buf);
      visit(lineStart, std::string_view(buf + p, end - p));
      pos = end + 1;
      blankSinceBreak = true;
      lineStart = base + pos;
    }
    if (!pendingLine && pos < n) {
      std::size_t q = n;
      while (q > pos && isBlank(buf[q - 1])) --q;
      if (q > pos) {
        blankSinceBreak = buf[q - 1] == '\n';
        if (blankSinceBreak) lineStart = base + q;
      }
    }
    last = buf[n - 1];
    base += n;
  }
  if (!more) return 0;
  if (pendingLine) visit(lineStart, pending);
  file.size = base;
  file.endsWithBreak = last == '\n';
  ended = true;
  return 0;
}

}  // namespace

int sections(int fd, const std::vector<std::string>& names, std::vector<Found>& out) {
  out.assign(names.size(), Found{});
  Found file;
  std::size_t open = names.size();  // the section whose end is still to come
  std::size_t left = names.size();
  std::vector<std::string_view> wanted(names.begin(), names.end());
  for (auto& name : wanted) name = trimBlanks(name);
  bool ended = false;
  int error = scanHeaders(fd, file, ended, [&](std::uint64_t offset, std::string_view header) {
    if (open < names.size()) {
      out[open].length = offset - out[open].offset;
      open = names.size();
      if (left == 0) return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (out[i].found || !sameName(header, wanted[i])) continue;
      out[i].found = true;
      out[i].offset = offset;
      open = i;
      --left;
      break;
    }
    return true;
  });
  if (error) return error;
  if (!ended) {
    // Stopped at the header after the last one: the size comes from the file.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    file.size = static_cast<std::uint64_t>(st.st_size);
  }
  if (open < names.size()) out[open].length = file.size - out[open].offset;
  for (Found& f : out) {
    f.newline = file.newline;
    f.endsWithBreak = file.endsWithBreak;
    f.size = file.size;
    if (!f.found) f.offset = file.size;
    if (f.found)
      if (int e = readAt(fd, f.offset, f.length, f.bytes)) return e;
  }
  return 0;
}

int readAt(int fd, std::uint64_t offset, std::uint64_t length, std::string& out) {
  out.resize(length);
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(fd, out.data() + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;  // cut short meanwhile: the stamp shows it at the next call
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return 0;
}

bool startsHeader(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && isBlank(bytes[at])) ++at;
  if (at == bytes.size() || bytes[at] != '[') return false;
  std::string_view line = bytes.substr(at);
  line = line.substr(0, std::min(line.find('\n'), line.size()));
  // A line cut off by the end of `bytes` before its ']' is not known to be one.
  return headerName(line).has_value();
}

int section(int fd, std::string_view name, Found& out) {
  std::vector<Found> found;
  int error = sections(fd, {std::string(name)}, found);
  out = std::move(found.front());
  return error;
}

int sectionNames(int fd, std::vector<std::string>& names) {
  names.clear();
  std::unordered_set<std::string> seen;
  Found file;
  bool ended = false;
  return scanHeaders(fd, file, ended, [&](std::uint64_t, std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(lowerCase1252(static_cast<unsigned char>(c)));
    if (!name.empty() && seen.insert(std::move(folded)).second) names.emplace_back(name);
    return true;
  });
}

}  // namespace rd::profile::scan
