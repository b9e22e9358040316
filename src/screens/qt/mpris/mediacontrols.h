// The desktop's media controls over the Qt screen, made by the process start once the
// screen is there and gone before it. They carry no Qt types, so that the process start
// can include them: what they press and what they show of a disc are the start's to say.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rd::qt {

// The player's controls (the program's control ids) that the media controls press and
// read: its buttons, the Repeat box, the Single mode radio and the track list.
struct MediaButtons {
  int play = 0;
  int stop = 0;
  int next = 0;
  int previous = 0;
  int off = 0;
  int repeat = 0;
  int single = 0;
  int tracks = 0;
};

// What the catalogue holds of a disc, in code page 1252; empty texts where it has nothing.
struct DiscEntry {
  std::string title;
  std::string artist;
};
// The entry of the disc with this identity (`info cdaudio identity`), read, never written.
using DiscEntries = std::function<DiscEntry(const std::string& identity)>;

class Mpris;

// While it lives, the Qt screen's every wait gives the bus what changed (mpris.h).
class MediaControls {
 public:
  MediaControls(const MediaButtons& buttons, DiscEntries entries);
  ~MediaControls();
  MediaControls(const MediaControls&) = delete;
  MediaControls& operator=(const MediaControls&) = delete;

 private:
  std::unique_ptr<Mpris> mpris_;
};

}  // namespace rd::qt
