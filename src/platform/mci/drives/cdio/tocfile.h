// libcdio 2.1 looks for the files that a cdrdao TOC file names in the current directory,
// not beside the TOC. Opened through a copy that names them by absolute paths, a TOC plays
// from wherever the program was started.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rd::mci::cdio {

// The TOC's text with every relative FILE, AUDIOFILE and DATAFILE name made absolute
// against the TOC's directory; nullopt when no name needs it (or the file cannot be read).
std::optional<std::string> tocWithAbsoluteFiles(const std::filesystem::path& toc);

// A copy of that text in a temporary file, removed with the object.
class TocCopy {
 public:
  // Empty path() when the copy cannot be written.
  explicit TocCopy(const std::string& text);
  ~TocCopy();
  TocCopy(const TocCopy&) = delete;
  TocCopy& operator=(const TocCopy&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace rd::mci::cdio
