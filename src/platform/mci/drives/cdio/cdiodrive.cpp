#include "platform/mci/drives/cdio/cdiodrive.h"

#include <sys/stat.h>

#include "platform/api/mci.h"
#include "platform/audio/choice/choice.h"
#include "platform/audio/null/nullsink.h"
#include "platform/base/diag.h"
#include "platform/base/mainthread.h"
#include "platform/mci/drives/cdio/handle.h"
#include "platform/mci/drives/cdio/playback.h"
#include "platform/mci/drives/cdio/reader.h"

namespace rd::mci {

namespace {
// How often a drive without a readable disc looks again.
constexpr Millis kProbeInterval = 1000;

bool isBlockDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}
}  // namespace

struct CdioDrive::Play {
  std::uint64_t serial = 0;
  Frame from = 0;
  Frame to = 0;
  EndReport onEnd;
  std::unique_ptr<cdio::Playback> playback;
};

CdioDrive::CdioDrive(std::string path, CdioDriveOptions options) : path_(std::move(path)), options_(std::move(options)) {
  if (!options_.openSink) options_.openSink = [](std::string& error) { return audio::openSinkFromEnvironment(error); };
}

CdioDrive::~CdioDrive() {
  // No report: whoever drops the drive has ended its play already.
  if (play_) play_->playback->cancel();
}

std::shared_ptr<CdioDrive> CdioDrive::open(const std::string& path, CdioDriveOptions options, std::string& error) {
  auto handle = cdio::Handle::open(path, error);
  if (!handle) return nullptr;
  std::string tocError;
  auto toc = handle->readToc(tocError);
  bool drive = !handle->isImage() && isBlockDevice(path);
  if (!toc && !drive) {
    error = handle->isImage() ? tocError : path + " is not a CD drive: " + tocError;
    return nullptr;
  }
  std::shared_ptr<CdioDrive> self(new CdioDrive(path, std::move(options)));
  self->image_ = handle->isImage();
  self->canEject_ = handle->canEject();
  self->canCloseTray_ = handle->canCloseTray();
  self->product_ = handle->product();
  if (toc) {
    self->position_ = toc->firstFrame();
    self->toc_ = std::move(toc);
    if (!self->image_) handle->mediaChanged();  // forget a change from before we looked
    self->handle_ = std::move(handle);
  }
  return self;
}

void CdioDrive::releaseDisc() const {
  reader_.reset();
  handle_.reset();
  toc_.reset();
}

void CdioDrive::refreshDisc() const {
  if (image_ || doorOpen_ || play_) return;
  if (handle_) {
    if (handle_->mediaChanged() <= 0) return;
    releaseDisc();
  }
  Millis now = clock().now();
  if (lastProbe_ && now - *lastProbe_ < kProbeInterval && now >= *lastProbe_) return;
  lastProbe_ = now;
  std::string error;
  auto handle = cdio::Handle::open(path_, error);
  if (!handle) return;
  auto toc = handle->readToc(error);
  if (!toc) return;
  handle->mediaChanged();
  handle_ = std::move(handle);
  toc_ = std::move(toc);
}

bool CdioDrive::mediaPresent() const {
  refreshDisc();
  return !doorOpen_ && toc_.has_value();
}

std::optional<TableOfContents> CdioDrive::tableOfContents() const {
  refreshDisc();
  if (doorOpen_) return std::nullopt;
  return toc_;
}

MCIERROR CdioDrive::openDoor() {
  if (play_) finish(PlayEnd::Stopped);
  if (!image_) {
    if (!canEject_) return MCIERR_UNSUPPORTED_FUNCTION;
    // libcdio frees a handle it ejects through: the tray moves by the drive's name.
    releaseDisc();
    std::string error = cdio::Handle::eject(path_);
    if (!error.empty()) {
      warnOnce("door:" + error, error);
      return MCIERR_HARDWARE;
    }
  }
  doorOpen_ = true;
  return 0;
}

MCIERROR CdioDrive::closeDoor() {
  if (!image_ && canCloseTray_) {
    std::string error = cdio::Handle::closeTray(path_);
    if (!error.empty()) {
      warnOnce("door:" + error, error);
      return MCIERR_HARDWARE;
    }
  }
  doorOpen_ = false;
  lastProbe_.reset();  // the disc behind the door is read at the next look
  return 0;
}

MCIERROR CdioDrive::ensureSink() {
  if (sink_) return 0;
  std::string error;
  sink_ = options_.openSink(error);
  if (sink_) return 0;
  if (options_.nullSinkFallback) {
    warnOnce("audio-fallback", "no sound device (" + error + "); the demo disc plays into the null sink");
    sink_ = std::make_unique<audio::NullSink>();
    return 0;
  }
  warnOnce("audio:" + error, "cannot play: " + error);
  return MCIERR_HARDWARE;
}

MCIERROR CdioDrive::play(Frame from, Frame to, EndReport onEnd) {
  auto toc = tableOfContents();
  if (!toc) return MCIERR_HARDWARE;
  if (from < toc->firstFrame() || from >= to || to > toc->leadOut) return MCIERR_OUTOFRANGE;
  if (play_) finish(PlayEnd::Stopped);
  if (MCIERROR e = ensureSink()) return e;
  if (!reader_) {
    if (image_) {
      reader_ = cdio::makeImageReader(*handle_, toc->leadOut);
    } else {
      std::string error;
      reader_ = cdio::makeParanoiaReader(*handle_, error);
      if (!reader_) {
        warnOnce("read:" + error, "cannot play: " + error);
        return MCIERR_HARDWARE;
      }
    }
  }
  auto play = std::make_unique<Play>();
  play->serial = nextSerial_++;
  play->from = from;
  play->to = to;
  play->onEnd = std::move(onEnd);
  std::weak_ptr<bool> alive = alive_;
  std::uint64_t serial = play->serial;
  play->playback = std::make_unique<cdio::Playback>(
      *reader_, *sink_, *toc, from, to, [this, alive, serial](const cdio::Playback::Outcome& outcome) {
        // From the playback thread: the report belongs to the UI thread.
        mainthread::post([this, alive, serial, outcome] {
          if (alive.expired()) return;
          onPlaybackEnd(serial, outcome.end, outcome.why, outcome.sinkFailed);
        });
      });
  play_ = std::move(play);
  return 0;
}

void CdioDrive::stop() {
  if (play_) finish(PlayEnd::Stopped);
}

Frame CdioDrive::position() const { return play_ ? play_->from + play_->playback->heard() : position_; }

void CdioDrive::onPlaybackEnd(std::uint64_t serial, PlayEnd how, const std::string& why, bool sinkFailed) {
  if (!play_ || play_->serial != serial) return;  // a play that was stopped meanwhile
  if (how == PlayEnd::Failed && !why.empty()) warnOnce("play:" + why, why);
  finish(how, sinkFailed);
}

void CdioDrive::finish(PlayEnd how, bool sinkFailed) {
  std::unique_ptr<Play> ended = std::move(play_);
  ended->playback->cancel();
  position_ = how == PlayEnd::Reached ? ended->to : ended->from + ended->playback->heard();
  ended->playback.reset();
  if (how != PlayEnd::Reached && sink_) sink_->discard();
  // A failed sound device is opened afresh by the next play; a drive that could not read
  // its disc reads it afresh (it may be gone).
  if (sinkFailed) sink_.reset();
  if (how == PlayEnd::Failed && !sinkFailed && !image_) releaseDisc();
  // State first: the report may come straight back with a new command.
  if (ended->onEnd) ended->onEnd(how);
}

}  // namespace rd::mci
