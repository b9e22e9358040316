/*
 * Turns the path of a regular file into an ImagePlan that ends with one of three things set: a
 * problem, a sheet to open instead, or the driver to open it with. planImage() chooses by
 * extension first and looks for a Nero footer only when that is neither .cue nor .toc. planCue()
 * and planToc() run the program's own checks before libcdio's parsers can meet the text, and set
 * the driver last.
 */
#include "platform/mci/drives/cdio/imageplan.h"

#include <cdio/cdio.h>
#include <cdio/memory.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/audio/libmessages.h"
#include "platform/base/regularfile.h"
#include "platform/mci/drives/cdio/cuesheet.h"
#include "platform/mci/drives/cdio/imagecheck.h"

namespace rd::mci::cdio {
namespace {

// `wanted` is in lower case with its dot. Case is ignored here but not by tail(): "x.Cue" reaches
// planCue() and is refused there with a reason about its extension, not as an unknown kind of
// image.
bool hasExtension(const std::string& path, const char* wanted) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == wanted;
}

// The last three letters of `path`, as libcdio compares them ("cue" or "CUE", not "Cue").
std::string tail(const std::string& path) { return path.size() < 3 ? path : path.substr(path.size() - 3); }

// libcdio opens the files a TOC names as it reads it: a FIFO among them would hold that
// open for good. Names are taken from the TOC's folder, as libcdio is given them.
std::string namedFilesProblem(const std::string& path, std::string_view text, const std::filesystem::path& dir) {
  for (const std::string& name : tocDataFiles(text)) {
    std::filesystem::path file = std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : dir / name;
    struct stat st {};
    // A name that leads nowhere passes: a missing file cannot hold up the open.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return path + " names " + file.string() + ", which is not a file (a FIFO, a device or a folder)";
  }
  return {};
}

ImagePlan planCue(const std::string& path) {
  ImagePlan plan;
  // libcdio's own rule: the data of x.cue is x.bin, of X.CUE X.BIN.
  std::string ending = tail(path);
  if (ending != "cue" && ending != "CUE") {
    plan.problem = "libcdio reads CUE sheets only with the extension .cue or .CUE, not as " + path;
    return plan;
  }
  std::string bin = path.substr(0, path.size() - 3) + (ending == "cue" ? "bin" : "BIN");
  // Comes before cdio_is_cuefile, which parses the sheet itself and so must only see one that
  // passed.
  CueSheetCheck check = checkCueSheet(path, bin);
  if (!check.problem.empty()) {
    plan.problem = check.problem;
    return plan;
  }
  char* parsed = cdio_is_cuefile(path.c_str());
  if (!parsed) {
    plan.problem = libmsg::withLast(path + " is not a CUE sheet libcdio can read", "libcdio");
    return plan;
  }
  // Only whether libcdio gave a name counts. The string is libcdio's allocation, hence cdio_free.
  cdio_free(parsed);
  plan.driver = DRIVER_BINCUE;
  plan.bigEndian = check.bigEndian;
  return plan;
}

ImagePlan planToc(const std::string& path, std::uint64_t size) {
  ImagePlan plan;
  std::string ending = tail(path);
  if (ending != "toc" && ending != "TOC") {
    plan.problem = "libcdio reads TOC files only with the extension .toc or .TOC, not as " + path;
    return plan;
  }
  std::string text;
  // `size` comes from an earlier stat and spares reading a huge file; the limit given to
  // readRegular still holds if the file has grown since.
  int error = size > kMaxTocBytes ? EFBIG : files::readRegular(path, text, kMaxTocBytes);
  if (error) {
    plan.problem = error == EFBIG ? path + " is not a TOC file (far too long for one)"
                                  : "cannot read the TOC file " + path + ": " + files::describe(error);
    return plan;
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(path, ec).parent_path();
  if (tocWithAbsoluteFiles(text, dir)) {
    plan.tocCopy = std::make_unique<TocCopy>(text, dir);
    // An empty path is how the copy tells that it could not be written.
    if (plan.tocCopy->path().empty()) {
      plan.problem = "cannot write a copy of " + path + " in the temporary directory";
      return plan;
    }
  }
  // The check reads what libcdio will read: the longer names included.
  std::string problem = checkTocText(plan.tocCopy ? plan.tocCopy->text() : text);
  if (!problem.empty()) {
    plan.problem = path + " is not a TOC file libcdio can read (" + problem + ")";
    return plan;
  }
  // Works on the original text, with relative names taken from `dir`; the copy is not needed for
  // it.
  plan.problem = namedFilesProblem(path, text, dir);
  if (!plan.problem.empty()) return plan;
  plan.driver = DRIVER_CDRDAO;
  return plan;
}

}  // namespace

ImagePlan planImage(const std::string& path, std::uint64_t size) {
  if (hasExtension(path, ".cue")) return planCue(path);
  if (hasExtension(path, ".toc")) return planToc(path, size);
  ImagePlan plan;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    plan.problem = path + ": " + std::strerror(errno);
    return plan;
  }
  // Borrows `fd`, so it must not be called after the close below. A short read counts as a
  // failure: 12 bytes asked for with 8 left gives false.
  ReadAt read = [fd](std::uint64_t offset, std::size_t n, char* out) {
    return ::pread(fd, out, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
  };
  bool nrg = looksLikeNrg(size, read);
  std::string problem = nrg ? checkNrg(size, read) : std::string();
  ::close(fd);
  if (nrg && !problem.empty()) {
    plan.problem = path + " is not a Nero image libcdio can read (" + problem + ")";
  } else if (nrg) {
    plan.driver = DRIVER_NRG;
  } else if (std::string sheet = path.substr(0, path.size() - 3) + (tail(path) == "BIN" ? "CUE" : "cue");
             hasExtension(path, ".bin") && std::filesystem::exists(sheet)) {
    // "x.BIN" leads to "x.CUE", "x.bin" and "x.Bin" to "x.cue". A BIN without such a sheet is
    // refused below, as nothing tells where its tracks are.
    plan.sheet = sheet;
  } else {
    plan.problem = path + " is not a disc image libcdio can read (CUE/BIN, cdrdao TOC or NRG)";
  }
  return plan;
}

}  // namespace rd::mci::cdio
