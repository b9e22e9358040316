// libcdio 2.1 looks for the files that a cdrdao TOC file names in the current directory,
// not beside the TOC. Opened through a copy that names them by absolute paths, a TOC plays
// from wherever the program was started.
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

// A copy of that text in a temporary file named after this host and process, locked while
// the object holds it and removed with it, or once its process is gone by the next copy or
// removeOrphanedCopies().
class TocCopy {
 public:
  // Empty path() when the copy cannot be written.
  explicit TocCopy(const std::string& text);
  ~TocCopy();
  TocCopy(const TocCopy&) = delete;
  TocCopy& operator=(const TocCopy&) = delete;
  const std::string& path() const { return path_; }
  // Removes the file now (libcdio has read it); the name stays for messages.
  void remove();

 private:
  std::string path_;
  tempfiles::Created file_;
  bool removed_ = false;
};

// Removes the copies that processes of this host left when they died holding one.
void removeOrphanedCopies();

}  // namespace rd::mci::cdio
