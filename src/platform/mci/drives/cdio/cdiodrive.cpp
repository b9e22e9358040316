#include "platform/mci/drives/cdio/cdiodrive.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/api/mci.h"
#include "platform/audio/choice/choose.h"
#include "platform/audio/null/nullsink.h"
#include "platform/base/diag.h"
#include "platform/base/environment.h"
#include "platform/base/mainthread.h"
#include "platform/mci/drives/cdio/endmargin.h"
#include "platform/mci/drives/cdio/handle.h"
#include "platform/mci/drives/cdio/multifile.h"
#include "platform/mci/drives/cdio/playback.h"
#include "platform/mci/drives/cdio/reader.h"

namespace rd::mci {

namespace {
// How often a drive without a readable disc looks again.
constexpr Millis kProbeInterval = 1000;
// The read speed while a drive plays: a player needs 1x; at 48x a drive is loud.
constexpr int kQuietSpeed = 4;

bool isBlockDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}
}  // namespace

struct CdioDrive::Play {
  Frame from = 0;
  Frame to = 0;
  std::unique_ptr<cdio::Playback> playback;
};

CdioDrive::CdioDrive(std::string path, CdioDriveOptions options)
    : path_(std::move(path)), options_(std::move(options)), margin_(std::make_unique<cdio::EndMargin>()) {
  if (!options_.openSink) options_.openSink = [](std::string& error) { return audio::openSink(rd::environment().audio, error); };
}

CdioDrive::~CdioDrive() {
  // No report: whoever drops the drive has ended its play already.
  *alive_ = false;
  if (play_) play_->playback->cancel();
  quiet(false);  // also where the give-back after a reported end had not run yet
  endTail();
}

std::shared_ptr<CdioDrive> CdioDrive::open(const std::string& path, CdioDriveOptions options, std::string& error) {
  // A sheet of a FILE per track (or of WAVE files): its own reader, not libcdio's.
  if (cdio::needsMultiFileReader(path)) {
    auto sheet = cdio::readMultiFileSheet(path, error);
    if (!sheet) return nullptr;
    std::shared_ptr<CdioDrive> self(new CdioDrive(path, std::move(options)));
    self->image_ = true;
    self->product_ = "Disc image " + std::filesystem::path(path).filename().string();
    self->position_ = sheet->toc.firstFrame();
    self->toc_ = sheet->toc;
    self->reader_ = cdio::makeMultiFileReader(*sheet);
    return self;
  }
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
  if (self->options_.openSinkEarly)
    self->early_ = std::async(std::launch::async, [open = self->options_.openSink] {
      Opened opened;
      opened.sink = open(opened.error);
      return opened;
    });
  return self;
}

void CdioDrive::releaseDisc() const {
  dropAhead();
  reader_.reset();
  handle_.reset();
  speed_.reset();
  toc_.reset();
}

void CdioDrive::refreshDisc() const {
  if (image_ || doorOpen_ || play_) return;
  if (handle_) {
    // A drive that cannot tell is taken at its word, unless it has gone (unplugged).
    int changed = handle_->mediaChanged();
    if (changed == 0 || (changed < 0 && isBlockDevice(path_))) return;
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
  speed_.reset();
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
  stop();
  dropAhead();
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

void CdioDrive::scanStarts() {
  if (image_ && doorOpen_) closeDoor();
}

MCIERROR CdioDrive::closeDoor() {
  if (!image_ && canCloseTray_) {
    std::string error = cdio::Handle::closeTray(path_);
    if (!error.empty()) {
      warnOnce("door:" + error, error);
      return MCIERR_HARDWARE;
    }
  }
  dropAhead();
  doorOpen_ = false;
  lastProbe_.reset();  // the disc behind the door is read at the next look
  return 0;
}

MCIERROR CdioDrive::ensureSink() {
  if (sink_) return 0;
  std::string error;
  if (early_.valid()) {
    Opened opened = early_.get();
    sink_ = std::move(opened.sink);
    error = std::move(opened.error);
  } else {
    sink_ = options_.openSink(error);
  }
  if (sink_) return 0;
  if (options_.nullSinkFallback) {
    noticeOnce("audio-fallback", {"No sound device: the demo disc plays without sound", error, Notice::Urgency::Low});
    sink_ = std::make_unique<audio::NullSink>();
    return 0;
  }
  noticeOnce("audio:" + error, {"No sound device: the disc cannot play", error});
  return MCIERR_HARDWARE;
}

MCIERROR CdioDrive::play(Frame from, Frame to, EndReport onEnd) {
  auto toc = tableOfContents();
  if (!toc) return MCIERR_HARDWARE;
  if (from < toc->firstFrame() || from >= to || to > toc->leadOut) return MCIERR_OUTOFRANGE;
  stop();
  // The stream goes on where the last play handed over: its samples are not dropped. What
  // it read past its end, while it still sounds, goes first if this play starts there.
  std::optional<cdio::ReadAhead> ahead;
  if (tail_) ahead = tail_->takeAhead();
  endTail();
  if (MCIERROR e = ensureSink()) return e;
  quiet(true);  // before cdparanoia's first look at the disc too
  if (!reader_) {
    if (image_) {
      reader_ = cdio::makeImageReader(*handle_, toc->leadOut);
    } else {
      std::string error;
      reader_ = cdio::makeParanoiaReader(*handle_, error);
      if (!reader_) {
        quiet(false);
        warnOnce("read:" + error, "cannot play: " + error);
        return MCIERR_HARDWARE;
      }
    }
  }
  auto play = std::make_unique<Play>();
  play->from = from;
  play->to = to;
  // The report touches nothing of the drive: whoever receives it (the device) decides
  // whether the play is still the one it tracks, and releases it through the drive.
  play->playback = std::make_unique<cdio::Playback>(
      *reader_, *sink_, *toc, from, to, *margin_, std::move(ahead), [onEnd = std::move(onEnd)](PlayEnd how) {
        // From the playback thread: the report belongs to the UI thread.
        mainthread::post([onEnd, how] { onEnd(how); });
      });
  play_ = std::move(play);
  return 0;
}

void CdioDrive::release() {
  if (!play_) return;
  const cdio::Playback::Outcome* outcome = play_->playback->outcome();
  if (!outcome) return;  // it runs: it has reported nothing
  if (outcome->end == PlayEnd::Reached) {
    dropReached();
    return;
  }
  play_->playback->cancel();  // the thread is done: this joins it
  if (!outcome->why.empty()) warnOnce("play:" + outcome->why, outcome->why);
  bool sinkFailed = outcome->sinkFailed;
  dropCutOff();
  // A failed sound device is opened afresh by the next play; a drive that could not read
  // its disc reads it afresh (it may be gone).
  if (sinkFailed)
    sink_.reset();
  else if (!image_)
    releaseDisc();
}

void CdioDrive::stop() {
  if (!play_) return;
  const cdio::Playback::Outcome* outcome = play_->playback->outcome();
  if (outcome && outcome->end == PlayEnd::Reached) {
    dropReached();
    return;
  }
  play_->playback->cancel();
  // Once joined, the thread either reached its end meanwhile or was cut off by the stop.
  outcome = play_->playback->outcome();
  if (outcome && outcome->end == PlayEnd::Reached)
    dropReached();
  else
    dropCutOff();
}

Frame CdioDrive::position() const { return play_ ? play_->from + play_->playback->heard() : position_; }

void CdioDrive::quiet(bool on) const {
  int speed = on ? kQuietSpeed : 0;
  if (image_ || !handle_ || speed_ == speed) return;
  handle_->setSpeed(speed);
  speed_ = speed;
}

void CdioDrive::dropReached() {
  // The thread has read its last sector: the handle is free. The next play of a chain
  // comes while the end report is handled, and the speed is given back only once none
  // has: a track boundary asks the drive for no change of speed (it would take its time,
  // and spin the disc up and down again, within the hand-over).
  if (!image_)
    mainthread::post([this, alive = alive_] {
      if (*alive && !play_) quiet(false);
    });
  position_ = play_->to;
  // Its thread lives on as the tail that drains the sink, unless the next play comes first.
  endTail();
  tail_ = std::move(play_->playback);
  play_.reset();
}

void CdioDrive::endTail() { tail_.reset(); }

void CdioDrive::dropAhead() const {
  if (tail_) tail_->takeAhead();
}

void CdioDrive::dropCutOff() {
  quiet(false);
  position_ = play_->from + play_->playback->heard();
  play_.reset();
  if (sink_) sink_->discard();
}

}  // namespace rd::mci
