#include "platform/mci/drives/cdio/tocfile.h"

#include <unistd.h>

#include <sstream>

#include "platform/base/environment.h"
#include "platform/base/tempfiles.h"

namespace rd::mci::cdio {
namespace {

constexpr const char* kCopyStem = "rondisk-toc";

bool startsWithKeyword(const std::string& line, std::size_t at, const char* keyword) {
  std::size_t n = std::char_traits<char>::length(keyword);
  if (line.compare(at, n, keyword) != 0) return false;
  return at + n < line.size() && (line[at + n] == ' ' || line[at + n] == '\t');
}

// The copies go where temporary files go: TMPDIR as the process began, else /tmp.
std::filesystem::path tempDirectory(std::error_code& ec) {
  const std::string& tmp = rd::environment().tmpDir;
  std::filesystem::path dir = tmp.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(tmp);
  if (!std::filesystem::is_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
  return dir;
}

}  // namespace

std::optional<std::string> tocWithAbsoluteFiles(std::string_view text, const std::filesystem::path& dir) {
  std::istringstream in{std::string(text)};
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
  std::error_code ec;
  std::filesystem::path dir = tempDirectory(ec);
  if (ec) return;
  tempfiles::removeOrphans(dir, kCopyStem, ".toc");
  file_ = tempfiles::create(dir, kCopyStem, ".toc");
  if (file_.fd < 0) return;
  bool ok = ::write(file_.fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(file_.fd);
  file_.fd = -1;
  if (ok) {
    path_ = file_.path.string();
  } else {
    ::unlink(file_.path.c_str());
    file_.letGo();
  }
}

TocCopy::~TocCopy() { remove(); }

void TocCopy::remove() {
  if (!path_.empty() && !removed_) ::unlink(path_.c_str());
  file_.letGo();
  removed_ = true;
}

void removeOrphanedCopies() {
  std::error_code ec;
  std::filesystem::path dir = tempDirectory(ec);
  if (!ec) tempfiles::removeOrphans(dir, kCopyStem, ".toc");
}

}  // namespace rd::mci::cdio
