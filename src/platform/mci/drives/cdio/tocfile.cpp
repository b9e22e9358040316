#include "platform/mci/drives/cdio/tocfile.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace rd::mci::cdio {
namespace {

constexpr std::uintmax_t kMaxTocBytes = 1 << 20;

bool startsWithKeyword(const std::string& line, std::size_t at, const char* keyword) {
  std::size_t n = std::char_traits<char>::length(keyword);
  if (line.compare(at, n, keyword) != 0) return false;
  return at + n < line.size() && (line[at + n] == ' ' || line[at + n] == '\t');
}

}  // namespace

std::optional<std::string> tocWithAbsoluteFiles(const std::filesystem::path& toc) {
  std::error_code ec;
  auto size = std::filesystem::file_size(toc, ec);
  if (ec || size > kMaxTocBytes) return std::nullopt;
  std::filesystem::path dir = std::filesystem::absolute(toc, ec).parent_path();
  if (ec) return std::nullopt;
  std::ifstream in(toc, std::ios::binary);
  std::ostringstream out;
  bool changed = false;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at != std::string::npos &&
        (startsWithKeyword(line, at, "FILE") || startsWithKeyword(line, at, "AUDIOFILE") ||
         startsWithKeyword(line, at, "DATAFILE"))) {
      std::size_t open = line.find('"', at);
      std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close != std::string::npos && close > open + 1 && line[open + 1] != '/') {
        std::string name = line.substr(open + 1, close - open - 1);
        line = line.substr(0, open + 1) + (dir / name).string() + line.substr(close);
        changed = true;
      }
    }
    out << line << '\n';
  }
  if (!changed) return std::nullopt;
  return out.str();
}

TocCopy::TocCopy(const std::string& text) {
  std::string pattern = (std::filesystem::temp_directory_path() / "rondisk-XXXXXX.toc").string();
  int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (ok)
    path_ = pattern;
  else
    ::unlink(pattern.c_str());
}

TocCopy::~TocCopy() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace rd::mci::cdio
