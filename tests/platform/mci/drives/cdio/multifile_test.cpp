// CUE sheets with one FILE per track, BINARY or WAVE, as rippers write them: the disc is
// the files end to end, with the table of contents, the identity and the samples of the
// single-BIN sheet of the same disc.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "fixture.h"
#include "platform/mci/cdaudio.h"

namespace {

using cdiotest::DiscLayout;

std::string msf(std::uint32_t frames) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / 4500, frames / 75 % 60, frames % 75);
  return text;
}

void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A WAVE file of CD audio, with a chunk before its samples as some rippers write.
void writeWave(const std::filesystem::path& file, const std::vector<std::uint8_t>& samples, std::uint16_t channels = 2) {
  std::vector<std::uint8_t> out;
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  putLe(out, static_cast<std::uint32_t>(4 + 24 + 14 + 8 + samples.size()), 4);
  tag("WAVE");
  tag("fmt ");
  putLe(out, 16, 4);
  putLe(out, 1, 2);
  putLe(out, channels, 2);
  putLe(out, 44100, 4);
  putLe(out, 44100 * 2u * channels, 4);
  putLe(out, 2u * channels, 2);
  putLe(out, 16, 2);
  tag("LIST");
  putLe(out, 5, 4);
  out.insert(out.end(), {'I', 'N', 'F', 'O', 0, 0});  // odd size, padded
  tag("data");
  putLe(out, static_cast<std::uint32_t>(samples.size()), 4);
  out.insert(out.end(), samples.begin(), samples.end());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// The single BIN cut at each track's INDEX 01 into one file per track.
std::filesystem::path splitImage(const cdiotest::Image& image, const DiscLayout& layout, bool wave) {
  auto all = cdiotest::readBytes(image.bin);
  std::filesystem::path sheet = image.sheet.parent_path() / (wave ? "split-wave.cue" : "split.cue");
  std::string text = "REM split by track\n";
  std::uint32_t at = layout.firstIndex;
  for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
    std::uint32_t from = i == 0 ? 0 : at, to = at + layout.tracks[i].sectors;
    std::vector<std::uint8_t> part(all.begin() + from * 2352, all.begin() + to * 2352);
    std::string name = "Track " + std::to_string(i + 1) + (wave ? ".wav" : ".bin");
    if (wave)
      writeWave(sheet.parent_path() / name, part);
    else
      cdiotest::writeText(sheet.parent_path() / name, std::string(part.begin(), part.end()));
    text += "FILE \"" + name + "\" " + (wave ? "WAVE" : "BINARY") + "\r\n";
    text += "  TRACK " + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + (layout.tracks[i].audio ? " AUDIO" : " MODE1/2352") + "\r\n";
    text += "    INDEX 01 " + msf(i == 0 ? layout.firstIndex : 0) + "\r\n";
    at = to;
  }
  cdiotest::writeText(sheet, text);
  return sheet;
}

}  // namespace

TEST_F(CdioTest, SheetsOfAFilePerTrackPlayAsTheSingleBinDisc) {
  const DiscLayout layouts[] = {
      {{{300}, {225}, {151}}},
      {{{301}, {4600}, {100}, {412}}, 33},
      {{{300, false}, {225}, {151}}},
  };
  for (const DiscLayout& layout : layouts) {
    auto image = cdiotest::writeImage(dir.path(), "disc", layout);
    auto single = open(image);
    ASSERT_TRUE(single);
    rd::mci::setDrive(single);
    std::string identity = send("info cdaudio identity wait");
    rd::mci::resetDevice();
    auto toc = single->tableOfContents();
    ASSERT_TRUE(toc);
    for (bool wave : {false, true}) {
      SCOPED_TRACE(wave ? "WAVE files" : "BINARY files");
      std::filesystem::path sheet = splitImage(image, layout, wave);
      std::string error;
      auto drive = rd::mci::CdioDrive::open(sheet.string(), {}, error);
      ASSERT_TRUE(drive) << error;
      EXPECT_TRUE(drive->isImage());
      auto got = drive->tableOfContents();
      ASSERT_TRUE(got);
      ASSERT_EQ(got->count(), toc->count());
      for (int i = 0; i < toc->count(); ++i) {
        EXPECT_EQ(got->tracks[static_cast<std::size_t>(i)].start, toc->tracks[static_cast<std::size_t>(i)].start);
        EXPECT_EQ(got->tracks[static_cast<std::size_t>(i)].audio, toc->tracks[static_cast<std::size_t>(i)].audio);
      }
      EXPECT_EQ(got->leadOut, toc->leadOut);
      rd::mci::setDrive(drive);
      EXPECT_EQ(send("info cdaudio identity wait"), identity);
      rd::mci::resetDevice();
      // Across the first files' joint, and the last sectors of the disc.
      for (auto [from, to] : {std::pair{got->tracks[1].start - 5, got->tracks[1].start + 5},
                              std::pair{got->leadOut - 3, got->leadOut}}) {
        // As the single BIN plays them, each on a drive of its own (a drive's sound output
        // stays open from its first play).
        auto heard = [&](const std::string& source, const std::string& name) {
          auto out = dir / (name + std::to_string(from) + ".wav");
          auto player = rd::mci::CdioDrive::open(source, wavOptions(out), error);
          EXPECT_TRUE(player) << error;
          if (!player) return std::vector<std::uint8_t>{};
          pump.ends.clear();
          EXPECT_EQ(player->play(from, to, pump.recorder(player)), 0u);
          EXPECT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
          return cdiotest::wavData(out);
        };
        auto split = heard(sheet.string(), wave ? "wave-" : "split-");
        EXPECT_EQ(split.size(), (to - from) * 2352u);
        EXPECT_TRUE(split == heard(image.sheet.string(), "single-")) << "frames " << from << " to " << to;
      }
    }
  }
}

TEST_F(CdioTest, APregapBetweenFilesIsSilence) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  std::filesystem::path sheet = splitImage(image, {{{300}, {225}}}, false);
  std::string text = cdiotest::readText(sheet);
  text.replace(text.rfind("    INDEX 01 00:00:00"), 0, "    PREGAP 00:01:00\r\n");
  cdiotest::writeText(sheet, text);
  std::string error;
  auto out = dir / "gap.wav";
  auto drive = rd::mci::CdioDrive::open(sheet.string(), wavOptions(out), error);
  ASSERT_TRUE(drive) << error;
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  EXPECT_EQ(toc->tracks[0].start, 150u);
  EXPECT_EQ(toc->tracks[1].start, 150u + 300 + 75);
  EXPECT_EQ(toc->leadOut, 150u + 300 + 75 + 225);
  ASSERT_EQ(drive->play(450, 525, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  auto heard = cdiotest::wavData(out);
  EXPECT_EQ(heard.size(), 75u * 2352);
  auto loud = std::find_if(heard.begin(), heard.end(), [](std::uint8_t b) { return b != 0; });
  EXPECT_TRUE(loud == heard.end()) << "sound at byte " << (loud - heard.begin());
}

// A file that is no whole number of sectors ends in silence to its last sector: the next
// file starts at the sector after it, and that file's first sector plays whole.
TEST_F(CdioTest, AFileOfAPartSectorEndsInSilenceBeforeTheNextFile) {
  auto samples = [](std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(1 + (i * seed) % 251);
    return out;
  };
  auto one = samples(300 * 2352 + 1000, 7), two = samples(225 * 2352, 13);
  writeWave(dir / "one.wav", one);
  writeWave(dir / "two.wav", two);
  cdiotest::writeText(dir / "part.cue",
                      "FILE \"one.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                      "FILE \"two.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
  std::string error;
  auto out = dir / "part.wav";
  auto drive = rd::mci::CdioDrive::open((dir / "part.cue").string(), wavOptions(out), error);
  ASSERT_TRUE(drive) << error;
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  EXPECT_EQ(toc->tracks[1].start, 150u + 301);
  EXPECT_EQ(toc->leadOut, 150u + 301 + 225);
  ASSERT_EQ(drive->play(150 + 300, 150 + 302, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  std::vector<std::uint8_t> expected(one.end() - 1000, one.end());
  expected.resize(2352, 0);
  expected.insert(expected.end(), two.begin(), two.begin() + 2352);
  EXPECT_TRUE(cdiotest::wavData(out) == expected);
}

TEST_F(CdioTest, SheetsOfFilesItCannotPlaySayWhy) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  std::filesystem::path sheet = splitImage(image, {{{300}, {225}}}, true);
  std::string good = cdiotest::readText(sheet);
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* said;
  };
  const Case cases[] = {
      {"a missing file", [&] { std::filesystem::remove(dir / "Track 2.wav"); }, "which is missing"},
      {"an MP3 file", [&] { cdiotest::writeText(sheet, good.substr(0, good.rfind("WAVE")) + "MP3\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:00:00\r\n"); }, "only BINARY and WAVE"},
      {"a mono WAVE file", [&] { writeWave(dir / "Track 2.wav", std::vector<std::uint8_t>(2352), 1); }, "not CD audio"},
      {"no INDEX 01", [&] { cdiotest::writeText(sheet, good.substr(0, good.rfind("    INDEX"))); }, "without INDEX 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    splitImage(image, {{{300}, {225}}}, true);
    c.spoil();
    std::string error;
    EXPECT_FALSE(rd::mci::CdioDrive::open(sheet.string(), {}, error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
}
