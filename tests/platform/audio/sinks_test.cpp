// The sinks: the WAV file is a complete WAV after every write; ALSA opens what exists and
// says why it cannot open what does not; the null sink takes everything.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/alsa/alsasink.h"
#include "platform/audio/null/nullsink.h"
#include "platform/audio/wav/wavsink.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts together four little-endian bytes: 10 B1 02 00 gives 0x0002B110, which is 176400. The top
// byte is cast before its shift, because as a promoted int a value of 128 or more would not fit
// once shifted by 24. Nothing checks the range, so the caller must know that `at + 3` lies inside
// the vector.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Owns a folder rather than a file: path() only joins a name to it. If mkdtemp fails the folder is
// /tmp itself, and the destructor compares against that so that it never deletes the shared
// directory.
class TempFile {
 public:
  TempFile() {
    // A writable array, since mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/rondisk-audio-XXXXXX";
    dir_ = mkdtemp(pattern) ? pattern : "/tmp";
  }
  ~TempFile() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor,
    // which would end the program.
    std::error_code ec;
    if (dir_ != "/tmp") fs::remove_all(dir_, ec);
  }
  fs::path path(const char* name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

// Makes 4 bytes a frame, two 16-bit channels. Byte i is seed + 7i modulo 256, so neighbours differ
// and a dropped or shifted byte shows up in a comparison.
std::vector<std::uint8_t> samples(std::size_t frames, std::uint8_t seed) {
  std::vector<std::uint8_t> s(frames * 4);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(seed + i * 7);
  return s;
}

}  // namespace

TEST(WavSink, FileIsACompleteWavAfterEveryWrite) {
  // Declared before the sink, so it is destroyed after it and the folder goes last.
  TempFile tmp;
  std::string error;
  auto sink = rd::audio::WavSink::create(tmp.path("out.wav"), error);
  ASSERT_TRUE(sink) << error;
  EXPECT_FALSE(sink->pacesItself());
  EXPECT_EQ(sink->byteOrder(), rd::audio::ByteOrder::Little);

  std::vector<std::uint8_t> header = readFile(tmp.path("out.wav"));
  ASSERT_EQ(header.size(), 44u) << "an empty WAV from the start";
  // Only the length of this header copy matters: its size fields stay those of an empty file, so
  // the comparisons below start at byte 44.
  std::vector<std::uint8_t> expected(header);
  std::atomic<bool> cancel{false};
  for (std::uint8_t round = 0; round < 3; ++round) {
    // Chunks of 2352, 4704 and 7056 bytes. As the lengths differ, a size field that held only the
    // last chunk would show: after the second write it must say 7056, not 4704.
    std::vector<std::uint8_t> chunk = samples(588 * (round + 1), round);
    ASSERT_TRUE(sink->write(chunk.data(), chunk.size(), cancel, error)) << error;
    expected.insert(expected.end(), chunk.begin(), chunk.end());
    // Read while the sink is still open: a killed process leaves exactly this.
    std::vector<std::uint8_t> file = readFile(tmp.path("out.wav"));
    // Asserted first, because the reads and iterators below rely on this length.
    ASSERT_EQ(file.size(), expected.size());
    // The RIFF size leaves out its own first 8 bytes: after the first write the file has 2396
    // bytes, and the field says 2388.
    EXPECT_EQ(u32(file, 4), file.size() - 8) << "RIFF size after write " << int(round);
    EXPECT_EQ(u32(file, 40), file.size() - 44) << "data size after write " << int(round);
    EXPECT_TRUE(std::equal(file.begin() + 44, file.end(), expected.begin() + 44));
  }
  EXPECT_EQ(sink->bytesWritten(), expected.size() - 44);

  // The fixed part of the header: PCM, 2 channels, 44100 Hz, 16 bits.
  std::uint8_t want[44];
  rd::audio::wavHeader(static_cast<std::uint32_t>(expected.size() - 44), want);
  std::vector<std::uint8_t> file = readFile(tmp.path("out.wav"));
  EXPECT_TRUE(std::equal(want, want + 44, file.begin()));
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(file, 24), 44100u);
  // Bytes a second: 44100 frames of 4 bytes.
  EXPECT_EQ(u32(file, 28), 176400u);
}

TEST(WavSink, ANewSinkEmptiesTheFile) {
  TempFile tmp;
  std::string error;
  std::atomic<bool> cancel{false};
  std::vector<std::uint8_t> chunk = samples(100, 1);
  {
    // The inner scope closes this sink, leaving 44 + 400 bytes for the next one to empty.
    auto sink = rd::audio::WavSink::create(tmp.path("out.wav"), error);
    ASSERT_TRUE(sink);
    ASSERT_TRUE(sink->write(chunk.data(), chunk.size(), cancel, error));
  }
  auto again = rd::audio::WavSink::create(tmp.path("out.wav"), error);
  ASSERT_TRUE(again);
  EXPECT_EQ(readFile(tmp.path("out.wav")).size(), 44u);
}

TEST(WavSink, UnwritablePathSaysWhy) {
  std::string error;
  EXPECT_FALSE(rd::audio::WavSink::create("/nonexistent-dir/out.wav", error));
  EXPECT_NE(error.find("/nonexistent-dir/out.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(NullSink, TakesEverythingAtOnce) {
  rd::audio::NullSink sink;
  std::atomic<bool> cancel{false};
  std::string error;
  // One second of sound, yet nothing may be queued after the write.
  std::vector<std::uint8_t> chunk = samples(44100, 3);
  EXPECT_TRUE(sink.write(chunk.data(), chunk.size(), cancel, error));
  EXPECT_FALSE(sink.pacesItself());
  EXPECT_EQ(sink.queuedFrames(), 0);
}

TEST(AlsaSink, MissingDeviceSaysWhy) {
  std::string error;
  // A build without ALSA must still refuse with an error text; the rest needs the library.
  if (!rd::audio::alsaBuiltIn()) {
    EXPECT_FALSE(rd::audio::openAlsaSink("default", error));
    GTEST_SKIP() << error;
  }
  auto sink = rd::audio::openAlsaSink("rondisk_no_such_pcm", error);
  EXPECT_FALSE(sink);
  EXPECT_NE(error.find("cannot open the ALSA device \"rondisk_no_such_pcm\""), std::string::npos) << error;
  EXPECT_NE(error.find("Unknown PCM rondisk_no_such_pcm"), std::string::npos) << "ALSA's own words, not on stderr: " << error;
}

// ALSA's "null" device takes samples like a card, without a card.
TEST(AlsaSink, PlaysIntoTheNullDevice) {
  std::string error;
  auto sink = rd::audio::openAlsaSink("null", error);
  if (!sink) GTEST_SKIP() << "no ALSA null device here: " << error;
  EXPECT_TRUE(sink->pacesItself());
  EXPECT_EQ(sink->name(), "ALSA device \"null\"");
  std::atomic<bool> cancel{false};
  std::vector<std::uint8_t> chunk = samples(588 * 5, 9);
  // 20 writes of 2940 frames are 58800 frames, about 1.3 seconds of sound.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(sink->write(chunk.data(), chunk.size(), cancel, error)) << error;
  sink->drain(cancel);
  EXPECT_EQ(sink->queuedFrames(), 0);
  // After a drain and a discard it plays on.
  sink->discard();
  EXPECT_TRUE(sink->write(chunk.data(), chunk.size(), cancel, error)) << error;
}
