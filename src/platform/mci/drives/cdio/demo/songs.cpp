#include "platform/mci/drives/cdio/demo/songs.h"

#include <algorithm>
#include <cmath>

#include "platform/mci/drives/cdio/demo/synth.h"

namespace rd::mci::demo {
namespace {

// Instruments: a few partials each, under an envelope.
const Instrument kEPiano{{{1, 1}, {2, 0.35}, {3, 0.12}, {4, 0.05}}, 0.005, 0.6, 0.25, 0.25, 6};
const Instrument kMusicBox{{{1, 1}, {2, 0.2}, {2.76, 0.25}, {5.4, 0.08}}, 0.002, 0.35, 0.0, 0.4, 3};
const Instrument kFlute{{{1, 1}, {2, 0.18}, {3, 0.06}}, 0.06, 1.5, 0.75, 0.15, 4};
const Instrument kPluck{{{1, 1}, {2, 0.5}, {3, 0.25}, {4, 0.12}}, 0.003, 0.18, 0.05, 0.12, 8};
const Instrument kOrgan{{{1, 1}, {2, 0.5}, {3, 0.2}, {4, 0.25}}, 0.02, 2.0, 0.8, 0.1, 5};
const Instrument kPad{{{1, 1}, {2, 0.25}, {3, 0.08}}, 0.35, 2.0, 0.7, 0.6, 12};
const Instrument kBass{{{1, 1}, {2, 0.4}, {3, 0.12}}, 0.01, 0.5, 0.4, 0.15, 0};

struct Song {
  const char* title;
  double seconds;
  int tonic;  // MIDI note of the key's tonic near middle C
  bool minor;
  double bpm;
  int beatsPerBar;
  int progression[4];  // chord roots as degrees of the scale, one per bar
  std::uint32_t seed;
  const Instrument* lead;
  double echoBeats;
};

const Song kSongs[] = {
    {"Morning Light", 24, 60, false, 96, 4, {0, 4, 5, 3}, 11, &kEPiano, 0.75},
    {"Music Box Waltz", 17, 67, false, 132, 3, {0, 3, 4, 0}, 23, &kMusicBox, 1.0},
    {"Evening Song", 33, 57, true, 72, 4, {0, 5, 2, 6}, 37, &kFlute, 1.5},
    {"Little Jig", 12, 65, false, 144, 4, {0, 5, 1, 4}, 41, &kPluck, 0.5},
    {"Slow Drift", 28, 62, true, 80, 4, {0, 3, 6, 4}, 53, &kOrgan, 1.0},
    {"Homeward", 20, 63, false, 108, 4, {3, 4, 2, 5}, 67, &kMusicBox, 0.75},
};

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr double kTail = 2.5;  // seconds after the last bar for the notes to fade

class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A degree of the scale (any octave) as a MIDI note.
int pitchOf(const Song& song, int degree) {
  const int* scale = song.minor ? kMinor : kMajor;
  int octave = floorDiv(degree, 7);
  return song.tonic + 12 * octave + scale[degree - 7 * octave];
}

bool inChord(int degree, int chordRoot) {
  int d = ((degree - chordRoot) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

struct MelodyNote {
  double beat;    // from the start of the bar
  double beats;   // held
  int degree;
};
using Bar = std::vector<MelodyNote>;

// One bar of melody over `chordRoot`, moving on from `degree` (updated).
Bar composeBar(const Song& song, Random& rng, int chordRoot, int& degree, bool cadence) {
  static const std::vector<std::vector<double>> rhythms4 = {
      {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {2, 1, 1}, {0.5, 0.5, 1, 2}, {1, 0.5, 0.5, 2}, {1, 1, 2}};
  static const std::vector<std::vector<double>> rhythms3 = {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 0.5, 0.5, 1}};
  Bar bar;
  if (cadence) {
    // The last bar comes home: the tonic, held.
    degree = 7;
    bar.push_back({0, static_cast<double>(song.beatsPerBar), degree});
    return bar;
  }
  const auto& rhythms = song.beatsPerBar == 3 ? rhythms3 : rhythms4;
  const auto& rhythm = rhythms[static_cast<std::size_t>(rng.below(static_cast<int>(rhythms.size())))];
  double beat = 0;
  for (std::size_t i = 0; i < rhythm.size(); ++i) {
    static const int steps[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3};
    degree += steps[rng.below(9)];
    // Notes on the beat sit on the chord; the melody keeps to about an octave and a half.
    if (std::fmod(beat, 1.0) == 0.0)
      for (int tries = 0; tries < 3 && !inChord(degree, chordRoot); ++tries) degree += degree < 10 ? 1 : -1;
    degree = std::clamp(degree, 4, 15);
    bar.push_back({beat, rhythm[i], degree});
    beat += rhythm[i];
  }
  return bar;
}

}  // namespace

int songCount() { return static_cast<int>(std::size(kSongs)); }

std::string songTitle(int index) { return kSongs[index].title; }

std::uint32_t songSectors(int index) { return static_cast<std::uint32_t>(std::lround(kSongs[index].seconds * 75)); }

std::vector<std::uint8_t> renderSong(int index) {
  const Song& song = kSongs[index];
  std::size_t frames = static_cast<std::size_t>(songSectors(index)) * 588;
  Mixer mix(frames);
  Random rng(song.seed);
  double beat = 60.0 / song.bpm;
  double barLength = beat * song.beatsPerBar;
  int bars = std::max(4, static_cast<int>((song.seconds - kTail) / barLength));

  // A four-bar phrase A, heard as A A' B A: the second time with a new ending, then a
  // new phrase, then A again; the last bar of the piece is the cadence.
  int degree = 9;
  std::vector<Bar> phraseA, phraseB;
  for (int b = 0; b < 4; ++b) phraseA.push_back(composeBar(song, rng, song.progression[b], degree, false));
  std::vector<Bar> varied = phraseA;
  for (int b = 2; b < 4; ++b) varied[static_cast<std::size_t>(b)] = composeBar(song, rng, song.progression[b], degree, false);
  for (int b = 0; b < 4; ++b) phraseB.push_back(composeBar(song, rng, song.progression[b], degree, false));
  const std::vector<Bar>* order[] = {&phraseA, &varied, &phraseB, &phraseA};

  for (int b = 0; b < bars; ++b) {
    bool last = b == bars - 1;
    int chord = last ? 0 : song.progression[b % 4];
    double t0 = b * barLength;
    // Pad: the triad, held through the bar.
    for (int k = 0; k < 3; ++k)
      mix.add(kPad, {t0, barLength, static_cast<double>(pitchOf(song, chord + 2 * k) - 12), 0.8, k == 1 ? -0.4 : 0.4},
              0.09);
    // Bass: the root on the first beat, the fifth later in the bar.
    double bassRoot = pitchOf(song, chord) - 24;
    mix.add(kBass, {t0, beat * 1.5, bassRoot, 0.9, 0}, 0.3);
    if (!last) mix.add(kBass, {t0 + beat * (song.beatsPerBar == 3 ? 2 : 2.5), beat, bassRoot + 7, 0.7, 0}, 0.3);
    // Melody.
    Bar cadence;
    const Bar* melody = nullptr;
    if (last) {
      int home = 7;
      cadence = composeBar(song, rng, 0, home, true);
      melody = &cadence;
    } else {
      melody = &(*order[(b / 4) % 4])[static_cast<std::size_t>(b % 4)];
    }
    for (const MelodyNote& n : *melody) {
      double accent = n.beat == 0 ? 1.0 : 0.8;
      mix.add(*song.lead, {t0 + n.beat * beat, n.beats * beat * 0.9, static_cast<double>(pitchOf(song, n.degree)), accent, 0.15},
              0.3);
    }
  }
  mix.echo(song.echoBeats * beat, 0.3, 0.25);
  return mix.finish(1.5);
}

}  // namespace rd::mci::demo
