// The volume of the stream that plays, for the desktop's media controls: the sound server's
// sink knows it while its stream exists (a mixer's changes included) and sets it; every
// other sink has none. 0.0 is silence, 1.0 the stream at full; linear in amplitude.
#pragma once

#include <functional>
#include <optional>

namespace rd::audio::streamvolume {

// What sets the volume: the sink, while it lives.
class Source {
 public:
  // Takes the source's own locks: never called while report() runs on its thread.
  virtual void setVolume(double linear) = 0;

 protected:
  ~Source() = default;
};

// The sink's side. attach() and detach() with none of its own locks held; report() from any
// thread, under any lock: the stream's volume now, nullopt once the stream is gone.
void attach(Source* source);
void detach(Source* source);
void report(std::optional<double> volume);

// The readers' side, any thread. current() is nullopt while no stream has a volume.
std::optional<double> current();
// Clamped to 0.0–1.0; false (nothing set) while no stream has a volume, or for a NaN.
bool set(double linear);
// Called on the reporting thread whenever the volume changes or goes; empty to stop.
void setListener(std::function<void()> listener);

}  // namespace rd::audio::streamvolume
