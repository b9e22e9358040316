#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/audio/libmessages.h"
#include "platform/mci/drives/cdio/reader.h"

namespace rd::mci::cdio {
namespace {

constexpr int kRetries = 5;
// cdparanoia asks the drive for this many sectors at a time: a second of sound, so that
// the drive reads ahead in large pieces and rests between them.
constexpr int kSectorsPerRead = 75;

class ParanoiaReader;
// cdparanoia's callback has no context: the reader that the thread is reading with.
thread_local ParanoiaReader* reading = nullptr;
void onParanoiaEvent(long int at, paranoia_cb_mode_t mode);

// Line by line: an error text takes the last one, not every retry before it.
void forward(char* messages, libmsg::Level level) {
  if (!messages) return;
  std::string_view all(messages);
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = std::min(all.find('\n', at), all.size());
    libmsg::report("cdparanoia", level, all.substr(at, end - at));
    at = end + 1;
  }
  cdio_cddap_free_messages(messages);
}

class ParanoiaReader final : public SectorReader {
 public:
  ParanoiaReader(Handle& handle, cdrom_drive_t* drive, cdrom_paranoia_t* paranoia)
      : handle_(handle), drive_(drive), paranoia_(paranoia) {}
  ~ParanoiaReader() override {
    // The paranoia object works on the drive, so it goes first; the CdIo handle beneath the drive
    // stays open for Handle.
    cdio_paranoia_free(paranoia_);
    cdio_cddap_close_no_free_cdio(drive_);
  }
  ParanoiaReader(const ParanoiaReader&) = delete;
  ParanoiaReader& operator=(const ParanoiaReader&) = delete;

  audio::ByteOrder byteOrder() const override { return audio::kHostOrder; }

  bool read(Frame at, Frame count, std::uint8_t* out, std::string& error) override {
    auto lsn = static_cast<lsn_t>(at) - static_cast<lsn_t>(kLeadInFrames);
    if (lsn != next_) {
      cdio_paranoia_seek(paranoia_, lsn, SEEK_SET);
      skippedFrom_ = -1;  // read again: this time it may come
    }
    reading = this;
    for (Frame i = 0; i < count; ++i) {
      int16_t* samples = cdio_paranoia_read_limited(paranoia_, onParanoiaEvent, kRetries);
      forward(cdio_cddap_errors(drive_), libmsg::Level::Error);
      // A sector that every retry failed to read comes back silent: the play ends there
      // rather than play on with a gap.
      if (!samples || (skippedFrom_ >= 0 && lsn + static_cast<lsn_t>(i) >= skippedFrom_)) {
        next_ = -1;
        reading = nullptr;
        error = libmsg::withLast("the disc in " + handle_.path() + " cannot be read at sector " +
                                     std::to_string(lsn + static_cast<lsn_t>(i)),
                                 "cdparanoia");
        return false;
      }
      std::memcpy(out + static_cast<std::size_t>(i) * audio::kBytesPerSector, samples, audio::kBytesPerSector);
    }
    next_ = lsn + static_cast<lsn_t>(count);
    reading = nullptr;
    return true;
  }

  // cdparanoia gave up on the sectors from `at` (in 16-bit words from the disc's start).
  void skipped(long int at) {
    auto from = static_cast<lsn_t>(at / CD_FRAMEWORDS);
    if (skippedFrom_ < 0 || from < skippedFrom_) skippedFrom_ = from;
  }

 private:
  Handle& handle_;
  cdrom_drive_t* drive_;
  cdrom_paranoia_t* paranoia_;
  lsn_t next_ = -1;
  lsn_t skippedFrom_ = -1;  // the first sector cdparanoia skipped, ahead of what was read
};

void onParanoiaEvent(long int at, paranoia_cb_mode_t mode) {
  if (mode == PARANOIA_CB_SKIP && reading) reading->skipped(at);
}

}  // namespace

std::unique_ptr<SectorReader> makeParanoiaReader(Handle& handle, std::string& error) {
  char* messages = nullptr;
  cdrom_drive_t* drive = cdio_cddap_identify_cdio(static_cast<CdIo_t*>(handle.raw()), CDDA_MESSAGE_LOGIT, &messages);
  forward(messages, libmsg::Level::Info);
  if (!drive) {
    error = libmsg::withLast("cdparanoia cannot read audio from " + handle.path(), "cdparanoia");
    return nullptr;
  }
  cdio_cddap_verbose_set(drive, CDDA_MESSAGE_LOGIT, CDDA_MESSAGE_LOGIT);
  if (cdio_cddap_open(drive) != 0) {
    forward(cdio_cddap_errors(drive), libmsg::Level::Error);
    forward(cdio_cddap_messages(drive), libmsg::Level::Info);
    error = libmsg::withLast("cdparanoia cannot read the disc in " + handle.path(), "cdparanoia");
    cdio_cddap_close_no_free_cdio(drive);
    return nullptr;
  }
  forward(cdio_cddap_messages(drive), libmsg::Level::Info);
  drive->nsectors = kSectorsPerRead;
  cdrom_paranoia_t* paranoia = cdio_paranoia_init(drive);
  if (!paranoia) {
    error = "cdparanoia cannot read the disc in " + handle.path();
    cdio_cddap_close_no_free_cdio(drive);
    return nullptr;
  }
  // What cdparanoia does by default: every check, but a sector that will not read is skipped.
  cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
  return std::make_unique<ParanoiaReader>(handle, drive, paranoia);
}

}  // namespace rd::mci::cdio
