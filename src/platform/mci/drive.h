// The plug under the cdaudio device: one CD drive. The MCI layer owns instances, time
// formats and notifications; a drive only knows its door, its disc and one play.
// Everything is called on the UI thread, and the end report of a play is delivered there
// too: a drive that plays from a thread of its own hands the report over with
// rd::mainthread::post. The drive reports; the device decides whether the report is about
// the play it still tracks, and then tells the drive to release that play.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/types.h"

namespace rd::mci {

// An absolute address on the disc in frames (75 a second), counted as MSF counts them:
// the lead-in of 2 seconds comes first, so sector (LBA) 0 is frame 150, 0:02:00.
using Frame = std::uint32_t;
constexpr Frame kFramesPerSecond = 75;
constexpr Frame kFramesPerMinute = 60 * kFramesPerSecond;
constexpr Frame kLeadInFrames = 2 * kFramesPerSecond;

struct Track {
  int number = 0;     // 1-based
  Frame start = 0;    // absolute
  bool audio = true;  // false: a data track
};

struct TableOfContents {
  std::vector<Track> tracks;  // in order, numbered 1..n
  Frame leadOut = 0;          // first frame after the last track

  int count() const { return static_cast<int>(tracks.size()); }
  Frame firstFrame() const { return tracks.empty() ? leadOut : tracks.front().start; }
  // The track of number n, or nullptr.
  const Track* track(int n) const;
  // First frame after track n (the next track's start, or the lead-out).
  Frame trackEnd(int n) const;
  // The track that holds `frame`; a frame at or past the lead-out counts to the last track.
  int trackAt(Frame frame) const;
};

// How a play ended by itself.
enum class PlayEnd {
  Reached,  // the play got to its `to` frame
  Failed,   // the drive lost the disc (door opened by hand, disc pulled, read error) or its sound
};

class CdDrive {
 public:
  using EndReport = std::function<void(PlayEnd)>;

  virtual ~CdDrive() = default;

  virtual bool doorOpen() const = 0;
  // Both return 0 or an MCI error code; they return when the door has moved.
  virtual MCIERROR openDoor() = 0;
  virtual MCIERROR closeDoor() = 0;

  // A closed door with a disc whose table of contents could be read.
  virtual bool mediaPresent() const = 0;
  // A scan asks whether a disc is there; this comes first. A drive without a tray a person
  // could push shut (a disc image) closes the door the program left open, so that a
  // program that lost the instance which opened it gets its disc back. A real drive
  // leaves its door to the person at it.
  virtual void scanStarts() {}
  // nullopt when there is nothing readable (door open, no disc).
  virtual std::optional<TableOfContents> tableOfContents() const = 0;

  // Plays [from, to) and returns at once (0, or an MCI error: then no report follows).
  // A play that ends by itself says so with one call of onEnd, on the UI thread, and the
  // drive holds the ended play (playing() stays true) until release() or stop(). A play
  // that stop(), a new play or a door command ends reports nothing. A new play replaces
  // the one the drive holds as stop() does.
  virtual MCIERROR play(Frame from, Frame to, EndReport onEnd) = 0;
  // Lets go of the play that reported its end: the head stays where it ended, and the
  // sound output or the disc that failed the play is let go too (the next play opens it
  // afresh). Nothing when the drive holds no play that has reported.
  virtual void release() = 0;
  // Ends the play the drive holds; nothing when it holds none. A running play is cut off
  // where it is heard and what it left in the sound output is dropped; a play that reached
  // its end before the stop keeps what it handed to the sound output.
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  // Where the head is: inside the play the drive holds, or where the last one ended.
  virtual Frame position() const = 0;

  virtual std::string product() const { return "CD Audio"; }
};

}  // namespace rd::mci
