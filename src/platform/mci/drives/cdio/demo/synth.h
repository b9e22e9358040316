// A small additive synthesiser for the demo disc: notes made of a few sine partials under
// an envelope, mixed into a stereo buffer with an echo. Integer phase steps and a sine
// table keep every run giving the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rd::mci::demo {

struct Partial {
  double ratio;      // of the note's frequency
  double amplitude;
};

struct Instrument {
  std::vector<Partial> partials;
  double attack;     // seconds to full level
  double decay;      // seconds for the level to fall to 1/e while the note is held
  double sustain;    // the level it falls towards (0..1)
  double release;    // seconds to silence after the note ends
  double detune;     // cents between the left and the right copy, for width
};

struct Note {
  double start;      // seconds
  double length;     // seconds held
  double midi;       // pitch, 69 = A 440 Hz
  double velocity;   // 0..1
  double pan;        // -1 left .. 1 right
};

class Mixer {
 public:
  explicit Mixer(std::size_t frames);

  void add(const Instrument& instrument, const Note& note, double gain);
  // A stereo echo of what was added since the last call, `delay` seconds later.
  void echo(double delay, double feedback, double mix);
  // Fades in and out, limits softly, and gives 16-bit stereo little-endian samples.
  std::vector<std::uint8_t> finish(double fadeOut) const;
  std::size_t frames() const { return left_.size(); }

 private:
  std::vector<float> left_, right_;
  std::vector<float> dryLeft_, dryRight_;  // the part the next echo repeats
};

double midiToHz(double midi);

}  // namespace rd::mci::demo
