/*
 * Synthesises notes as sums of sine partials and mixes them into two float channels, which end up
 * as 16-bit stereo bytes. Each note goes into the mix and into a dry copy; echo builds its repeats
 * from the dry copy and adds them to the mix. It therefore has to follow the notes it is meant to
 * repeat, and finish, which changes nothing in the mixer, comes last.
 */
#include "platform/mci/drives/cdio/demo/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rd::mci::demo {
namespace {

constexpr double kRate = 44100.0;
constexpr int kTableBits = 12;
constexpr std::size_t kTableSize = std::size_t{1} << kTableBits;
constexpr double kTwoPi = 6.283185307179586;

// One entry more than a full turn, so that sineAt can read index + 1 at the last index, 4095,
// without wrapping.
const std::array<float, kTableSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (std::size_t i = 0; i <= kTableSize; ++i)
      t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kTableSize));
    return t;
  }();
  return table;
}

// A phase step in 1/2^32 of a turn per sample.
std::uint32_t phaseStep(double hz) {
  // 440 Hz gives about 42852281. A full turn is 2^32, so the 32-bit phase wraps by itself; half a
  // turn per sample is the limit of 22050 Hz.
  double step = hz / kRate * 4294967296.0;
  if (step <= 0 || step >= 2147483648.0) return 0;  // silent rather than aliased
  return static_cast<std::uint32_t>(step);
}

float sineAt(std::uint32_t phase) {
  const auto& t = sineTable();
  // The top 12 bits choose the table entry and the low 20 the place between it and the next.
  std::uint32_t index = phase >> (32 - kTableBits);
  float frac = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) / static_cast<float>(1u << (32 - kTableBits));
  return t[index] + (t[index + 1] - t[index]) * frac;
}

}  // namespace

// Note 69 is 440 Hz and 12 semitones double it, so note 57 is 220 Hz.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Mixer::Mixer(std::size_t n) {
  left_.assign(n, 0.0f);
  right_.assign(n, 0.0f);
  dryLeft_.assign(n, 0.0f);
  dryRight_.assign(n, 0.0f);
}

void Mixer::add(const Instrument& in, const Note& note, double gain) {
  auto first = static_cast<std::size_t>(std::max(0.0, note.start) * kRate);
  auto held = static_cast<std::size_t>(std::max(0.0, note.length) * kRate);
  auto tail = static_cast<std::size_t>(in.release * kRate);
  // A note running past the end of the mix is cut there, and one starting after it is dropped.
  std::size_t last = std::min(left_.size(), first + held + tail);
  if (first >= last) return;

  double hz = midiToHz(note.midi);
  // Detune is in cents, 1200 to the octave: with 12, the left side sounds 6 cents low and the
  // right 6 high.
  double spread = std::pow(2.0, in.detune / 2400.0);  // half the detune each way
  struct Osc {
    std::uint32_t phaseL = 0, phaseR = 0, stepL = 0, stepR = 0;
    float amp = 0;
  };
  std::vector<Osc> oscs;
  for (const Partial& p : in.partials) {
    Osc o;
    o.stepL = phaseStep(hz * p.ratio / spread);
    o.stepR = phaseStep(hz * p.ratio * spread);
    o.phaseR = 0x40000000u;  // a quarter turn apart, so the sides differ a little
    o.amp = static_cast<float>(p.amplitude);
    // A partial too high for either side is left out of both.
    if (o.stepL && o.stepR) oscs.push_back(o);
  }
  double level = gain * note.velocity;
  // Equal-power panning: the squares of the two gains add up to level squared. Pan must stay
  // within -1 to 1, or a square root gets a negative number.
  auto gainL = static_cast<float>(level * std::sqrt(0.5 * (1.0 - note.pan)));
  auto gainR = static_cast<float>(level * std::sqrt(0.5 * (1.0 + note.pan)));
  double attack = std::max(1.0, in.attack * kRate);
  double decayPerSample = in.decay > 0 ? std::exp(-1.0 / (in.decay * kRate)) : 0.0;
  double releasePerSample = std::max(1.0, in.release * kRate);

  double env = 0, fall = 1.0;  // fall: how far the decay has gone (1 down to 0)
  double atRelease = 0;
  for (std::size_t i = first; i < last; ++i) {
    std::size_t t = i - first;
    if (t < held) {
      double rise = std::min(1.0, static_cast<double>(t) / attack);
      if (static_cast<double>(t) >= attack) fall *= decayPerSample;
      env = rise * (in.sustain + (1.0 - in.sustain) * fall);
      // Remembered so that the release starts from the level actually reached, even when the note
      // ends during its attack.
      atRelease = env;
    } else {
      env = atRelease * std::max(0.0, 1.0 - static_cast<double>(t - held) / releasePerSample);
    }
    float sumL = 0, sumR = 0;
    for (Osc& o : oscs) {
      sumL += o.amp * sineAt(o.phaseL);
      sumR += o.amp * sineAt(o.phaseR);
      o.phaseL += o.stepL;
      o.phaseR += o.stepR;
    }
    auto e = static_cast<float>(env);
    float l = sumL * e * gainL, r = sumR * e * gainR;
    left_[i] += l;
    right_[i] += r;
    dryLeft_[i] += l;
    dryRight_[i] += r;
  }
}

void Mixer::echo(double delay, double feedback, double mix) {
  auto lag = static_cast<std::size_t>(delay * kRate);
  // With no lag, each sample would feed back into itself.
  if (lag == 0) return;
  // A ping-pong echo: each repeat crosses to the other side.
  std::vector<float> l(dryLeft_), r(dryRight_);
  auto wet = static_cast<float>(mix), fb = static_cast<float>(feedback);
  for (std::size_t i = lag; i < left_.size(); ++i) {
    float fromL = l[i - lag], fromR = r[i - lag];
    // l and r are changed in place, so later samples pick up earlier repeats. With mix 0.25 and
    // feedback 0.3, a left sound returns at 0.25 on the right, then 0.075 on the left, then 0.0225
    // on the right.
    l[i] += fb * fromR;
    r[i] += fb * fromL;
    left_[i] += wet * fromR;
    right_[i] += wet * fromL;
  }
  // Emptied so that another echo repeats only notes added after this one.
  std::fill(dryLeft_.begin(), dryLeft_.end(), 0.0f);
  std::fill(dryRight_.begin(), dryRight_.end(), 0.0f);
}

std::vector<std::uint8_t> Mixer::finish(double fadeOut) const {
  std::size_t n = left_.size();
  std::vector<std::uint8_t> out(n * 4);
  auto fadeIn = static_cast<std::size_t>(0.02 * kRate);
  auto fade = static_cast<std::size_t>(std::max(0.0, fadeOut) * kRate);
  for (std::size_t i = 0; i < n; ++i) {
    double g = 1.0;
    if (i < fadeIn) g = static_cast<double>(i) / static_cast<double>(fadeIn);
    // Written as a sum because n - fade would wrap around when the fade is longer than the piece.
    // Both fades then simply overlap.
    if (fade && i + fade > n) g *= static_cast<double>(n - i) / static_cast<double>(fade);
    for (int side = 0; side < 2; ++side) {
      double x = (side == 0 ? left_[i] : right_[i]) * g;
      double y = std::tanh(x);  // soft: loud chords round off instead of clipping
      // tanh stays within -1 and 1, so the result fits 16 bits at any loudness.
      auto s = static_cast<std::int16_t>(std::lround(y * 32000.0));
      auto u = static_cast<std::uint16_t>(s);
      // Low byte first, whatever the byte order of the machine.
      out[i * 4 + static_cast<std::size_t>(side) * 2] = static_cast<std::uint8_t>(u & 0xFF);
      out[i * 4 + static_cast<std::size_t>(side) * 2 + 1] = static_cast<std::uint8_t>(u >> 8);
    }
  }
  return out;
}

}  // namespace rd::mci::demo
