/*
 * Opens a CD drive or a disc image through libcdio and answers for its tracks, sectors, name and
 * door. open() makes the checks that must come before libcdio sees a path, goes from a BIN to its
 * CUE sheet and wraps the CdIo_t it gets; the destructor gives that back. The door commands,
 * permissionProblem() and devices() need no open handle. Where libcdio's own words end up in an
 * error, the last message is taken away first, so that an old one is not quoted.
 */
#include "platform/mci/drives/cdio/handle.h"

#include <cdio/cdio.h>
#include <cdio/memory.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/audio/libmessages.h"
#include "platform/mci/drives/cdio/cdiolog.h"
#include "platform/mci/drives/cdio/imageplan.h"
#include "platform/mci/drives/cdio/tocfile.h"

namespace rd::mci::cdio {
namespace {

CdIo_t* as(void* p) { return static_cast<CdIo_t*>(p); }

// Only blanks at the end go. A text of nothing but blanks becomes empty, which product() takes as
// "not given".
std::string trimmed(const char* text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  return "no file";
}

}  // namespace

// Takes over the CdIo_t. Whether this is an image is decided by the driver libcdio chose, not by
// the path. bigEndian_ cannot be known here: open() sets it from the plan.
Handle::Handle(std::string path, void* cdio) : path_(std::move(path)), cdio_(cdio) {
  driver_id_t driver = cdio_get_driver_id(as(cdio_));
  image_ = driver == DRIVER_BINCUE || driver == DRIVER_CDRDAO || driver == DRIVER_NRG;
  // An image is not asked, so both door flags stay false for it.
  if (!image_) {
    cdio_drive_read_cap_t read = 0;
    cdio_drive_write_cap_t write = 0;
    cdio_drive_misc_cap_t misc = 0;
    cdio_get_drive_cap(as(cdio_), &read, &write, &misc);
    // A drive that cannot tell is tried all the same; its answer decides.
    bool unknown = (misc & (CDIO_DRIVE_CAP_ERROR | CDIO_DRIVE_CAP_UNKNOWN)) != 0;
    canEject_ = unknown || (misc & CDIO_DRIVE_CAP_MISC_EJECT) != 0;
    canCloseTray_ = unknown || (misc & CDIO_DRIVE_CAP_MISC_CLOSE_TRAY) != 0;
  }
}

Handle::~Handle() {
  CdIo_t* p = as(cdio_);
  cdio_destroy(p);
}

// The order matters: the kind of file, then permission or the image plan, and only then cdio_open.
std::unique_ptr<Handle> Handle::open(const std::string& path, std::string& error) {
  routeCdioMessages();
  libmsg::takeLast("libcdio");
  static std::once_flag swept;
  std::call_once(swept, removeOrphanedCopies);
  struct stat st {};
  // stat follows links, so a link to a drive is judged by the block device it leads to.
  if (::stat(path.c_str(), &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  // Only these two: libcdio's open of a FIFO waits for a writer, and a character device
  // such as /dev/zero never ends.
  if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
    error = path + " is " + kindOf(st.st_mode) + ", not a CD drive or a disc image";
    return nullptr;
  }
  bool device = S_ISBLK(st.st_mode);
  if (device) {
    if (Notice denied = permissionProblem(path); !denied.words.empty()) {
      error = denied.line();
      return nullptr;
    }
  }
  ImagePlan plan;
  if (!device) {
    plan = planImage(path, static_cast<std::uint64_t>(st.st_size));
    if (!plan.problem.empty()) {
      error = plan.problem;
      return nullptr;
    }
    // Goes one level deep at most: the sheet ends in .cue, and a plan for a CUE sheet never names
    // another sheet. The handle then carries the sheet's path, not the BIN's.
    if (!plan.sheet.empty() && plan.sheet != path) return open(plan.sheet, error);
  }
  // libcdio reads a TOC and opens the files it names at the open only: the copy goes
  // right after.
  const TocCopy* copy = plan.tocCopy.get();
  const std::string& source = copy ? copy->path() : path;
  CdIo_t* p = cdio_open(source.c_str(), device ? DRIVER_UNKNOWN : plan.driver);
  if (plan.tocCopy) plan.tocCopy->remove();
  if (!p) {
    error = libmsg::withLast(device ? "cannot open the CD drive " + path
                                    : path + " is not a disc image libcdio can read (CUE/BIN, cdrdao TOC or NRG)",
                             "libcdio");
    if (copy) error = copy->shown(error, path);
    return nullptr;
  }
  // The constructor is private, which rules out make_unique.
  auto handle = std::unique_ptr<Handle>(new Handle(path, p));
  handle->bigEndian_ = plan.bigEndian;
  return handle;
}

std::optional<TableOfContents> Handle::readToc(std::string& error) const {
  CdIo_t* p = as(cdio_);
  libmsg::takeLast("libcdio");
  track_t first = cdio_get_first_track_num(p);
  track_t count = cdio_get_num_tracks(p);
  // track_t is a single byte, but the sum is worked out as an int and cannot wrap: first 90 with
  // 20 tracks gives 109 and is refused.
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || first < 1 || count < 1 ||
      first + count - 1 > 99) {
    error = libmsg::withLast(path_ + " holds no readable disc (no table of contents)", "libcdio");
    return std::nullopt;
  }
  TableOfContents toc;
  Frame previous = 0;
  for (int i = 0; i < count; ++i) {
    auto t = static_cast<track_t>(first + i);
    lba_t lba = cdio_get_track_lba(p, t);
    track_format_t format = cdio_get_track_format(p, t);
    // Starts must rise strictly. libcdio's LBA is the sector number plus 150, so nothing real
    // starts inside the lead-in; testing that first also keeps a negative value from reaching the
    // cast to Frame.
    if (lba == CDIO_INVALID_LBA || lba < static_cast<lba_t>(kLeadInFrames) ||
        (i > 0 && static_cast<Frame>(lba) <= previous) || format == TRACK_FORMAT_ERROR) {
      error = path_ + " has a table of contents that makes no sense (track " + std::to_string(i + 1) + ")";
      return std::nullopt;
    }
    previous = static_cast<Frame>(lba);
    // Tracks are numbered from 1 whatever the disc says: one whose first track is 5 gives 1, 2 and
    // so on here, while libcdio is still asked for 5, 6.
    toc.tracks.push_back(Track{i + 1, previous, format == TRACK_FORMAT_AUDIO});
  }
  lba_t leadOut = cdio_get_track_lba(p, CDIO_CDROM_LEADOUT_TRACK);
  if (leadOut == CDIO_INVALID_LBA || static_cast<Frame>(leadOut) <= previous) {
    error = path_ + " has a table of contents that makes no sense: the disc ends before its last track starts "
                    "(is the image complete?)";
    return std::nullopt;
  }
  toc.leadOut = static_cast<Frame>(leadOut);
  return toc;
}

// `out` must have room for `count` sectors of 2352 bytes. `lsn` counts from the first sector after
// the lead-in, unlike the frames of readToc().
bool Handle::readAudio(std::int32_t lsn, std::uint32_t count, std::uint8_t* out) const {
  return cdio_read_audio_sectors(as(cdio_), out, lsn, count) == DRIVER_OP_SUCCESS;
}

bool Handle::setSpeed(int x) const { return cdio_set_speed(as(cdio_), x) == DRIVER_OP_SUCCESS; }

int Handle::mediaChanged() const { return cdio_get_media_changed(as(cdio_)); }

std::string Handle::product() const {
  std::string name = std::filesystem::path(path_).filename().string();
  if (image_) return "Disc image " + name;
  cdio_hwinfo_t info{};
  if (cdio_get_hwinfo(as(cdio_), &info)) {
    std::string vendor = trimmed(info.psz_vendor), model = trimmed(info.psz_model);
    // Either part may be missing: both give "vendor model", one gives that one without a stray
    // blank, none falls through to the path.
    std::string both = vendor.empty() ? model : model.empty() ? vendor : vendor + " " + model;
    if (!both.empty()) return both;
  }
  return "CD drive " + path_;
}

std::string Handle::eject(const std::string& path) {
  routeCdioMessages();
  libmsg::takeLast("libcdio");
  driver_return_code_t rc = cdio_eject_media_drive(path.c_str());
  if (rc == DRIVER_OP_SUCCESS) return {};
  return libmsg::withLast("the drive " + path + " did not open: " + cdio_driver_errmsg(rc), "libcdio");
}

std::string Handle::closeTray(const std::string& path) {
  routeCdioMessages();
  libmsg::takeLast("libcdio");
  // Passed by pointer because libcdio may write back the driver it used; that answer is not
  // needed.
  driver_id_t driver = DRIVER_DEVICE;
  driver_return_code_t rc = cdio_close_tray(path.c_str(), &driver);
  if (rc == DRIVER_OP_SUCCESS) return {};
  return libmsg::withLast("the drive " + path + " did not close: " + cdio_driver_errmsg(rc), "libcdio");
}

Notice Handle::permissionProblem(const std::string& path) {
  // O_NONBLOCK lets a drive open without a disc in it, so that an empty drive is not taken for a
  // forbidden one.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  // Any other failure is no matter of permission and gives no words; open() then goes on and lets
  // cdio_open meet it.
  if (errno != EACCES && errno != EPERM) return {};
  return {"No permission to read the CD drive " + path + ": is the user in the cdrom group?", std::strerror(errno)};
}

std::vector<std::string> Handle::devices() {
  routeCdioMessages();
  std::vector<std::string> paths;
  char** found = cdio_get_devices(DRIVER_DEVICE);
  // Each name is copied into a string, so the list can be freed right after.
  for (char** d = found; d && *d; ++d) paths.push_back(*d);
  cdio_free_device_list(found);
  return paths;
}

}  // namespace rd::mci::cdio
