// CUE sheets with one FILE per track, BINARY or WAVE, as rippers write them: the disc is
// the files end to end, with the table of contents, the identity and the samples of the
// single-BIN sheet of the same disc.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "fixture.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/cdio/multifile.h"

namespace {

using cdiotest::DiscLayout;

// A second has 75 frames and a minute 4500. For example, 33 frames give "00:00:33" and 4600 give
// "01:01:25".
std::string msf(std::uint32_t frames) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / 4500, frames / 75 % 60, frames % 75);
  return text;
}

// Writes the lowest byte first, as WAVE files need: 44100 (0xAC44) in four bytes becomes 44 AC 00
// 00.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A WAVE file of CD audio, with a chunk before its samples as some rippers write.
void writeWave(const std::filesystem::path& file, const std::vector<std::uint8_t>& samples, std::uint16_t channels = 2) {
  std::vector<std::uint8_t> out;
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header. It adds up 4 for "WAVE", 24 for the fmt chunk,
  // 14 for LIST with its pad byte, 8 for the data header, and the samples. A change to any chunk
  // written below must be matched here.
  putLe(out, static_cast<std::uint32_t>(4 + 24 + 14 + 8 + samples.size()), 4);
  tag("WAVE");
  tag("fmt ");
  putLe(out, 16, 4);
  putLe(out, 1, 2);
  putLe(out, channels, 2);
  putLe(out, 44100, 4);
  // Bytes per second, then bytes per sample frame: 176400 and 4 for stereo. With one channel both
  // halve, which gives a consistent mono file rather than a broken header.
  putLe(out, 44100 * 2u * channels, 4);
  putLe(out, 2u * channels, 2);
  putLe(out, 16, 2);
  tag("LIST");
  // The size says 5 although 6 bytes follow, since RIFF does not count the pad byte. A reader that
  // forgets to skip it would look for the data chunk one byte too early.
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
  // `at` is the sector of the current track's INDEX 01 in the single BIN, and moves on by one
  // track per round.
  std::uint32_t at = layout.firstIndex;
  for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
    // The first file starts at sector 0 and so keeps what lies before INDEX 01. With a first index
    // of 33 and tracks of 301 and 4600 sectors, file 1 holds sectors 0 to 333 and file 2 holds 334
    // to 4933.
    std::uint32_t from = i == 0 ? 0 : at, to = at + layout.tracks[i].sectors;
    std::vector<std::uint8_t> part(all.begin() + from * 2352, all.begin() + to * 2352);
    std::string name = "Track " + std::to_string(i + 1) + (wave ? ".wav" : ".bin");
    if (wave)
      writeWave(sheet.parent_path() / name, part);
    else
      cdiotest::writeText(sheet.parent_path() / name, std::string(part.begin(), part.end()));
    text += "FILE \"" + name + "\" " + (wave ? "WAVE" : "BINARY") + "\r\n";
    // The mode follows the layout even when the file is a WAVE, so a data track is still marked as
    // data and the audio flags can be compared with those of the single BIN.
    text += "  TRACK " + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + (layout.tracks[i].audio ? " AUDIO" : " MODE1/2352") + "\r\n";
    // Only the first file can have sectors ahead of its track, so its index is the layout's first
    // index and the others are at zero.
    text += "    INDEX 01 " + msf(i == 0 ? layout.firstIndex : 0) + "\r\n";
    at = to;
  }
  cdiotest::writeText(sheet, text);
  return sheet;
}

}  // namespace

// The single-BIN drive supplies the expected table of contents, identity and samples, and both
// kinds of split sheet are held against it. The layouts cover a plain disc, one whose first index
// is not at the start of the BIN, and one that begins with a data track.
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
      // Default options are enough, because this drive is only asked about the disc; the plays
      // below open drives of their own.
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
          // The first frame is part of the name, so the two ranges of a source do not record into
          // the same file.
          auto out = dir / (name + std::to_string(from) + ".wav");
          auto player = rd::mci::CdioDrive::open(source, wavOptions(out), error);
          EXPECT_TRUE(player) << error;
          if (!player) return std::vector<std::uint8_t>{};
          // All players report to the same pump. An end left from the previous play would satisfy
          // the wait below at once, before this play had finished.
          pump.ends.clear();
          EXPECT_EQ(player->play(from, to, pump.recorder(player)), 0u);
          EXPECT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
          return cdiotest::wavData(out);
        };
        auto split = heard(sheet.string(), wave ? "wave-" : "split-");
        // Checking the length first matters, as two empty recordings would compare equal.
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
  // Replacing zero characters inserts the line. The search runs from the end, so the pregap lands
  // in track 2, after its TRACK line and before its index.
  text.replace(text.rfind("    INDEX 01 00:00:00"), 0, "    PREGAP 00:01:00\r\n");
  cdiotest::writeText(sheet, text);
  std::string error;
  auto out = dir / "gap.wav";
  auto drive = rd::mci::CdioDrive::open(sheet.string(), wavOptions(out), error);
  ASSERT_TRUE(drive) << error;
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  EXPECT_EQ(toc->tracks[0].start, 150u);
  // The pregap of one second adds 75 frames between the files: track 2 starts at 525 instead of
  // 450, and the play from 450 to 525 covers exactly the gap.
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
  // The bytes run from 1 to 251 and are never 0, so padding cannot be mistaken for samples. The
  // seeds differ to tell the two files apart.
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
  // The 1000 bytes beyond 300 sectors take up a sector of their own, so track 2 starts at 451.
  EXPECT_EQ(toc->tracks[1].start, 150u + 301);
  EXPECT_EQ(toc->leadOut, 150u + 301 + 225);
  ASSERT_EQ(drive->play(150 + 300, 150 + 302, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  // The two frames played are that part sector, 1000 bytes of samples and 1352 of silence, and
  // then the first full sector of the second file.
  std::vector<std::uint8_t> expected(one.end() - 1000, one.end());
  expected.resize(2352, 0);
  expected.insert(expected.end(), two.begin(), two.begin() + 2352);
  EXPECT_TRUE(cdiotest::wavData(out) == expected);
}

TEST_F(CdioTest, SheetsOfFilesItCannotPlaySayWhy) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  std::filesystem::path sheet = splitImage(image, {{{300}, {225}}}, true);
  // Kept from before any case runs; the cases that edit the sheet start from this text, not from
  // what an earlier case left.
  std::string good = cdiotest::readText(sheet);
  // The length decides which refusal comes. 99999 minutes is no valid length at all, while
  // 99:59:00 is one (449,925 frames) but with the 300 sectors of track 1 goes past the last
  // address, 449,999.
  auto withPregap = [&](const std::string& length) {
    std::string text = good;
    text.replace(text.rfind("    INDEX 01"), 0, "    PREGAP " + length + "\r\n");
    cdiotest::writeText(sheet, text);
  };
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
      // What a disc cannot hold: its last address is 99:59:74.
      {"a PREGAP of minus one minute", [&] { withPregap("-1:00:00"); }, "PREGAP needs a length"},
      {"a PREGAP of 99999 minutes", [&] { withPregap("99999:00:00"); }, "PREGAP needs a length"},
      {"a PREGAP past the end of a disc", [&] { withPregap("99:59:00"); }, "puts track 2 past the end of a CD"},
      {"an INDEX of minus one minute", [&] { cdiotest::writeText(sheet, good.substr(0, good.rfind("00:00:00")) + "-1:00:00\r\n"); }, "INDEX needs a position"},
      {"a BINARY file of 10 TB",
       [&] {
         cdiotest::writeText(sheet, good + "FILE \"huge.bin\" BINARY\r\n  TRACK 03 AUDIO\r\n    INDEX 01 00:00:00\r\n");
         // resize_file needs a file that exists, so an empty one is created first.
         cdiotest::writeText(dir / "huge.bin", "");
         std::filesystem::resize_file(dir / "huge.bin", std::uintmax_t{10} << 40);  // sparse
       },
       "huge.bin reaches past the end of a CD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes both WAVE files and the sheet again, which undoes the previous case, such as the
    // removed or mono second track. It has to come before `spoil`.
    splitImage(image, {{{300}, {225}}}, true);
    c.spoil();
    std::string error;
    EXPECT_FALSE(rd::mci::CdioDrive::open(sheet.string(), {}, error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
}

// Every reader of the sheet splits its lines at the same white space: a FILE line with a
// form feed or a vertical tab names its file to all of them, and one without a name is
// refused by all of them.
TEST_F(CdioTest, SheetLinesSplitAtAnyWhiteSpace) {
  const std::uint32_t sectors[] = {300, 225, 151};
  std::vector<std::vector<std::uint8_t>> files;
  for (int i = 0; i < 3; ++i) {
    // Each file is filled with one value of its own, 0x31 to 0x33, so a single sector shows which
    // file it was read from.
    files.emplace_back(sectors[i] * 2352u, static_cast<std::uint8_t>(0x31 + i));
    std::string name = "t" + std::to_string(i + 1) + ".bin";
    cdiotest::writeText(dir / name, std::string(files.back().begin(), files.back().end()));
  }
  auto sheetWith = [&](const std::string& third) {
    std::string text;
    for (int i = 1; i <= 3; ++i)
      text += (i == 3 ? third : "FILE \"t" + std::to_string(i) + ".bin\" BINARY") + "\n  TRACK 0" + std::to_string(i) +
              " AUDIO\n    INDEX 01 00:00:00\n";
    cdiotest::writeText(dir / "ws.cue", text);
    return dir / "ws.cue";
  };
  for (const char* third : {"FILE\v\"t3.bin\" BINARY", "\vFILE \"t3.bin\" BINARY", "\fFILE \"t3.bin\" BINARY",
                            "FILE \"t3.bin\"\fBINARY\r", "FILE\ft3.bin\vBINARY"}) {
    // Prints the control characters as escapes, since they would be invisible in the trace.
    SCOPED_TRACE(testing::PrintToString(std::string(third)));
    std::string error;
    auto sheet = rd::mci::cdio::readMultiFileSheet(sheetWith(third), error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->files.size(), 3u);
    EXPECT_EQ(sheet->files[2].path, dir / "t3.bin");
    ASSERT_EQ(sheet->toc.count(), 3);
    EXPECT_EQ(sheet->toc.tracks[2].start, 150u + 300 + 225);
    EXPECT_EQ(sheet->toc.leadOut, 150u + 300 + 225 + 151);
    std::vector<std::uint8_t> sector(2352);
    // Reads by disc address: 675 is the first sector of t3.bin, so a wrong split or a wrong start
    // would bring up another file's bytes.
    ASSERT_TRUE(rd::mci::cdio::makeMultiFileReader(*sheet)->read(sheet->toc.tracks[2].start, 1, sector.data(), error));
    EXPECT_TRUE(std::equal(sector.begin(), sector.end(), files[2].begin())) << "not the samples of t3.bin";
  }
  for (const char* third : {"FILE\r\r", "FILE\v", "\fFILE \f\"\"\f"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(third)));
    std::string error;
    // Goes through the drive's own open, so the sheet must be refused with this message whichever
    // reader sees it first.
    EXPECT_FALSE(rd::mci::CdioDrive::open(sheetWith(third).string(), {}, error));
    EXPECT_NE(error.find("ws.cue:7: a FILE line without a file name"), std::string::npos) << error;
  }
}
