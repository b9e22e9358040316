// libcdio 2.1 looks for the files that a cdrdao TOC file names in the current directory,
// not beside the TOC. Opened through a copy that names them by absolute paths, a TOC plays
// from wherever the program was started. The paths go through a link to the TOC's folder
// in the temporary directory: a folder's name may hold what no TOC line can (a quotation
// mark, a line break), and libcdio's lines are short.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/tempfiles.h"

namespace rd::mci::cdio {

// The TOC's text with every relative FILE, AUDIOFILE and DATAFILE name made absolute
// against `dir`, the TOC's directory; nullopt when no name needs it.
std::optional<std::string> tocWithAbsoluteFiles(std::string_view text, const std::filesystem::path& dir);

// A copy of a TOC's text whose relative names reach `folder` through a link, each in a
// temporary file named after this host and process; the copy is locked while the object
// holds it, and both are removed with it, or once its process is gone by the next copy or
// removeOrphanedCopies().
class TocCopy {
 public:
  // Empty path() when the copy cannot be written.
  TocCopy(std::string_view text, const std::filesystem::path& folder);
  ~TocCopy();
  TocCopy(const TocCopy&) = delete;
  TocCopy& operator=(const TocCopy&) = delete;
  const std::string& path() const { return path_; }
  // What the copy holds.
  const std::string& text() const { return text_; }
  // Removes the copy and the link now (libcdio has opened the files); the names stay
  // for messages.
  void remove();
  // `message` (libcdio's) naming `toc` and the folder, not the copy and the link.
  std::string shown(std::string message, const std::string& toc) const;

 private:
  std::string path_;
  std::string link_;
  std::filesystem::path folder_;
  std::string text_;
  tempfiles::Created file_;
  bool removed_ = false;
};

// Removes the copies that processes of this host left when they died holding one.
void removeOrphanedCopies();

}  // namespace rd::mci::cdio
