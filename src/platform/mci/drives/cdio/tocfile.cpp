/*
 * Builds the temporary copy through which a TOC is opened, and clears it away again. The
 * constructor sweeps leftovers, creates the copy, names the link after it, then rewrites the text
 * and writes it. Removal takes the copy before the link, and the sweep relies on that order to
 * recognise stale links. The names are kept after a removal so that messages can be translated
 * back.
 */
#include "platform/mci/drives/cdio/tocfile.h"

#include <unistd.h>

#include <cstring>
#include <sstream>

#include "platform/base/environment.h"
#include "platform/base/tempfiles.h"

namespace rd::mci::cdio {
namespace {

// The constructor and the sweep both build names from these three, so they must agree or leftovers
// are not found.
constexpr const char* kCopyStem = "rondisk-toc";
constexpr const char* kCopySuffix = ".toc";
constexpr const char* kLinkSuffix = ".dir";

// Asks for a blank after the keyword, so "FILES" is not taken for "FILE".
bool startsWithKeyword(const std::string& line, std::size_t at, const char* keyword) {
  std::size_t n = std::char_traits<char>::length(keyword);
  if (line.compare(at, n, keyword) != 0) return false;
  return at + n < line.size() && (line[at + n] == ' ' || line[at + n] == '\t');
}

// The copies go where temporary files go: TMPDIR as the process began, else /tmp.
std::filesystem::path tempDirectory(std::error_code& ec) {
  const std::string& tmp = rd::environment().tmpDir;
  std::filesystem::path dir = tmp.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(tmp);
  // A path that exists but is no directory gives false without an error; one is supplied because
  // the callers look at ec alone.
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
        // With dir "/tmp/x.dir", FILE "a.wav" 0 becomes FILE "/tmp/x.dir/a.wav" 0. The tail from
        // the closing quotation mark on, positions included, is kept as it was.
        line = line.substr(0, open + 1) + (dir / name).string() + line.substr(close);
        changed = true;
      }
    }
    out << line << '\n';
  }
  if (!changed) return std::nullopt;
  return out.str();
}

TocCopy::TocCopy(std::string_view text, const std::filesystem::path& folder) : folder_(folder) {
  std::error_code ec;
  std::filesystem::path dir = tempDirectory(ec);
  if (ec) return;
  removeOrphanedCopies();
  file_ = tempfiles::create(dir, kCopyStem, kCopySuffix);
  if (file_.fd < 0) return;
  // The link is named as the copy is: the copy's name is this process's alone.
  std::string copy = file_.path.string();
  std::string link = copy.substr(0, copy.size() - std::strlen(kCopySuffix)) + kLinkSuffix;
  bool ok = ::symlink(folder.c_str(), link.c_str()) == 0;
  if (ok) {
    // Set only once the link exists, so that remove() does not unlink a name this object did not
    // create.
    link_ = link;
    text_ = tocWithAbsoluteFiles(text, link).value_or(std::string(text));
    // A short write counts as a failure, as a truncated TOC could still parse.
    ok = ::write(file_.fd, text_.data(), text_.size()) == static_cast<ssize_t>(text_.size());
  }
  ::close(file_.fd);
  file_.fd = -1;
  path_ = copy;
  if (!ok) {
    // remove() needs path_ to find the copy, so the path is cleared after it.
    remove();
    path_.clear();
  }
}

TocCopy::~TocCopy() { remove(); }

void TocCopy::remove() {
  // An early call is followed by the destructor's; the flag makes the second do nothing, even if
  // the names have been reused since.
  if (removed_) return;
  if (!path_.empty()) ::unlink(path_.c_str());
  if (!link_.empty()) ::unlink(link_.c_str());
  file_.letGo();
  removed_ = true;
}

std::string TocCopy::shown(std::string message, const std::string& toc) const {
  auto replace = [&message](const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // name cannot loop forever.
    for (std::size_t at = message.find(from); at != std::string::npos; at = message.find(from, at + to.size()))
      message.replace(at, from.size(), to);
  };
  replace(path_, toc);
  replace(link_, folder_.string());
  return message;
}

void removeOrphanedCopies() {
  std::error_code ec;
  std::filesystem::path dir = tempDirectory(ec);
  if (ec) return;
  tempfiles::removeOrphans(dir, kCopyStem, kCopySuffix);
  // A link cannot be locked: it is left over once its copy, made before it and removed
  // after it, is gone.
  std::string prefix = std::string(kCopyStem) + "." + tempfiles::hostName() + ".";
  std::string_view suffix = kLinkSuffix;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The length test comes first: it asks for something between prefix and suffix, and keeps the
    // subtraction below from wrapping around on short names.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 || !it->is_symlink())
      continue;
    std::filesystem::path copy = dir / (name.substr(0, name.size() - suffix.size()) + kCopySuffix);
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(copy, missing))) ::unlink(it->path().c_str());
  }
}

}  // namespace rd::mci::cdio
