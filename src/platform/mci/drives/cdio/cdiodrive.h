// The real drive under the cdaudio device: a CD drive (/dev/sr0) or a disc image (CUE/BIN,
// cdrdao TOC, NRG) read through libcdio and played digitally into an audio sink from a
// playback thread. A drive reads through cdparanoia and moves its tray; an image reads its
// bytes straight and has a door in memory only.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/sink.h"
#include "platform/base/clock.h"
#include "platform/mci/drive.h"

namespace rd::mci {

namespace cdio {
class Handle;
class SectorReader;
class Playback;
class EndMargin;
}  // namespace cdio

struct CdioDriveOptions {
  // Opens the sink of the first play (it stays open for the plays after it); nullptr with
  // the error when there is none. The default opens RONDISK_AUDIO's.
  std::function<std::unique_ptr<audio::Sink>(std::string& error)> openSink;
  // When the sink cannot be opened, play into the null sink (the demo disc) instead of
  // failing the play.
  bool nullSinkFallback = false;
  // Open the sink on a thread of its own as the drive opens, for the first play to find
  // it open: a sound server takes a while to answer, and the window waits for that play.
  bool openSinkEarly = false;
};

class CdioDrive final : public CdDrive {
 public:
  // nullptr, with `error`, when `path` is neither a CD drive nor a disc image libcdio reads.
  // A drive (a block device) is taken without a disc in it; an image, or anything else
  // libcdio opens, must have a table of contents that makes sense.
  static std::shared_ptr<CdioDrive> open(const std::string& path, CdioDriveOptions options, std::string& error);
  ~CdioDrive() override;
  CdioDrive(const CdioDrive&) = delete;
  CdioDrive& operator=(const CdioDrive&) = delete;

  bool doorOpen() const override { return doorOpen_; }
  MCIERROR openDoor() override;
  MCIERROR closeDoor() override;
  bool mediaPresent() const override;
  void scanStarts() override;
  std::optional<TableOfContents> tableOfContents() const override;
  MCIERROR play(Frame from, Frame to, EndReport onEnd) override;
  void release() override;
  void stop() override;
  bool playing() const override { return play_ != nullptr; }
  Frame position() const override;
  std::string product() const override { return product_; }

  const std::string& path() const { return path_; }
  bool isImage() const { return image_; }
  // The sink, once a play has opened it.
  audio::Sink* sink() const { return sink_.get(); }

 private:
  struct Play;

  CdioDrive(std::string path, CdioDriveOptions options);
  // A drive's disc: reopened when it changed, or after the door closed.
  void refreshDisc() const;
  void releaseDisc() const;
  MCIERROR ensureSink();
  // Drops the play. One that reached its end leaves the head at its end, and what it
  // handed to the sink is heard out: its thread stays on as the tail that drains the sink.
  // One cut off short (its thread joined) leaves the head at what was heard, and what the
  // sink still holds of it is dropped.
  void dropReached();
  void dropCutOff();
  // A drive plays at a low speed, quiet, and is given its fastest back when the play ends;
  // a speed it has been asked for already is not asked again.
  void quiet(bool on) const;
  // Ends the tail's drain (joins its thread); the stream keeps what it holds.
  void endTail();
  // What the last play read past its end is no longer the disc's: the door moved, or the
  // drive holds another disc.
  void dropAhead() const;

  std::string path_;
  CdioDriveOptions options_;
  bool image_ = false;
  bool canEject_ = false;
  bool canCloseTray_ = false;
  std::string product_;
  bool doorOpen_ = false;
  // The disc as it was last read; for a drive, nothing while no disc could be read.
  mutable std::unique_ptr<cdio::Handle> handle_;
  mutable std::optional<int> speed_;  // asked of handle_ last (0: the fastest)
  mutable std::optional<TableOfContents> toc_;
  mutable std::unique_ptr<cdio::SectorReader> reader_;
  mutable std::optional<Millis> lastProbe_;
  struct Opened {
    std::unique_ptr<audio::Sink> sink;
    std::string error;
  };
  std::future<Opened> early_;  // the sink opening ahead of the first play
  std::unique_ptr<audio::Sink> sink_;
  std::unique_ptr<Play> play_;
  std::unique_ptr<cdio::Playback> tail_;  // the thread of the last play that reached its end
  std::unique_ptr<cdio::EndMargin> margin_;
  Frame position_ = 0;
  // False once the drive is gone, for work it posted to the UI thread.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rd::mci
