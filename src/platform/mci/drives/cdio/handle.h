// One source opened through libcdio: a CD drive or a disc image (CUE/BIN, cdrdao TOC, NRG).
// It reads the table of contents, checking that it is a real one, and audio sectors. Not
// thread-safe: one thread at a time uses a handle.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/diag.h"
#include "platform/mci/drive.h"

namespace rd::mci::cdio {

class Handle {
 public:
  // nullptr, with `error` saying why in words a user can act on.
  static std::unique_ptr<Handle> open(const std::string& path, std::string& error);
  ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  const std::string& path() const { return path_; }
  bool isImage() const { return image_; }
  // An image whose samples are stored high byte first (a CUE sheet's MOTOROLA file).
  bool bigEndian() const { return bigEndian_; }

  // nullopt, with `error`, when there is no disc or the answer is not a CD's (libcdio
  // answers 255 tracks for a file that is no drive at all).
  std::optional<TableOfContents> readToc(std::string& error) const;
  // Sectors [lsn, lsn + count) as the source holds them: an image's bytes unchanged.
  // False when they cannot be read; a sector past the lead-out is left as it was.
  bool readAudio(std::int32_t lsn, std::uint32_t count, std::uint8_t* out) const;

  // The drive's read speed in multiples of 1x (0: its fastest). False when it refused.
  bool setSpeed(int x) const;

  bool canEject() const { return canEject_; }
  bool canCloseTray() const { return canCloseTray_; }
  // 1 when the disc changed since the last call, 0 when not, negative when unknown.
  int mediaChanged() const;
  std::string product() const;

  // For the cdparanoia reader: the CdIo_t.
  void* raw() const { return cdio_; }

  // Door commands of a drive by its path; the drive must not be open meanwhile (libcdio
  // frees a handle it ejects). Empty, or what went wrong.
  static std::string eject(const std::string& path);
  static std::string closeTray(const std::string& path);
  // When `path` is a device this user may not open, what to tell the user, else no words.
  static Notice permissionProblem(const std::string& path);
  // The CD drives libcdio finds on this system, in its order.
  static std::vector<std::string> devices();

 private:
  Handle(std::string path, void* cdio);

  std::string path_;
  void* cdio_ = nullptr;
  bool image_ = false;
  bool bigEndian_ = false;
  bool canEject_ = false;
  bool canCloseTray_ = false;
};

}  // namespace rd::mci::cdio
