// Paths that are no disc the drive can play fail to open with a reason a user can act on,
// instead of playing noise later.
#include <filesystem>
#include <functional>

#include "fixture.h"

namespace {

// One source to refuse. `make` prepares what it needs under the test's directory when the test
// runs, and each string in `says` has to occur somewhere in the error, in any order but spelled
// exactly so.
struct BadSource {
  const char* name;
  std::function<std::string(const std::filesystem::path& dir)> make;  // returns the path to open
  std::vector<const char*> says;
};

// Replaces the sheet that writeImage made with one naming multi-1.bin and multi-2.bin, neither of
// which is created here. The table expects "multi.cue:1" because the first missing file is named
// on the sheet's first line.
std::string multiFileCue(const std::filesystem::path& dir) {
  auto image = cdiotest::writeImage(dir, "multi", {{{300}, {225}}});
  cdiotest::writeText(image.sheet,
                      "FILE \"multi-1.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                      "FILE \"multi-2.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
  return image.sheet;
}

// One test run makes all these in the same directory, so each case keeps to file names of its own,
// and nothing.cue must not be created by another.
const BadSource kBad[] = {
    {"a missing file", [](const auto& dir) { return (dir / "nothing.cue").string(); }, {"nothing.cue", "No such file"}},
    {"a missing device", [](const auto&) { return std::string("/dev/rondisk-no-such-drive"); }, {"No such file"}},
    {"a directory", [](const auto& dir) { return dir.string(); }, {"is a directory"}},
    {"garbage",
     [](const auto& dir) {
       // 5000 bytes are two raw sectors of 2352 bytes and 296 bytes over, so not even the size
       // fits an audio image.
       cdiotest::writeText(dir / "junk.img", std::string(5000, 'x'));
       return (dir / "junk.img").string();
     },
     {"junk.img", "not a disc image"}},
    {"a CUE sheet of garbage",
     [](const auto& dir) {
       cdiotest::writeText(dir / "junk.cue", "this is\nno sheet\n");
       return (dir / "junk.cue").string();
     },
     {"junk.cue", "no FILE line"}},
    {"one FILE per track, the files missing", multiFileCue, {"multi.cue:1", "multi-1.bin", "missing"}},
    {"a WAVE file that is missing",
     [](const auto& dir) {
       auto image = cdiotest::writeImage(dir, "wave", {{{300}}});
       cdiotest::writeText(image.sheet, "FILE \"wave.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
       return image.sheet.string();
     },
     {"wave.wav", "missing"}},
    {"a BIN not named like the sheet",
     [](const auto& dir) {
       auto image = cdiotest::writeImage(dir, "named", {{{300}}});
       // After the rename the sheet names a BIN that does exist. The open is refused all the same,
       // and the message has to give both names and the remedy.
       std::filesystem::rename(image.bin, dir / "other.bin");
       cdiotest::writeText(image.sheet, "FILE \"other.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
       return image.sheet.string();
     },
     {"named.bin", "missing", "other.bin", "name the BIN like the CUE sheet"}},
    {"an empty BIN",
     [](const auto& dir) {
       auto image = cdiotest::writeImage(dir, "empty", {{{300}}});
       // Only the BIN is emptied. The sheet stays as writeImage left it, so the refusal has to
       // come from the lack of data.
       cdiotest::writeText(image.bin, "");
       return image.sheet.string();
     },
     {"empty.cue"}},
    // libcdio opens it as a drive of 255 tracks.
    {"not a CD drive", [](const auto&) { return std::string("/dev/null"); }, {"/dev/null", "not a CD drive"}},
};

}  // namespace

TEST_F(CdioTest, SourcesThatAreNoPlayableDiscAreRefusedWithAReason) {
  for (const BadSource& bad : kBad) {
    SCOPED_TRACE(bad.name);
    std::string path = bad.make(dir.path());
    std::string error;
    auto drive = rd::mci::CdioDrive::open(path, wavOptions(wav()), error);
    // EXPECT rather than ASSERT, so that a source that opens does not hide the results of those
    // after it.
    EXPECT_FALSE(drive);
    for (const char* word : bad.says) EXPECT_NE(error.find(word), std::string::npos) << "no \"" << word << "\" in: " << error;
  }
}

// A BIN cut short after the drive opened it: the read fails, the play ends with Failed.
TEST_F(CdioTest, UnreadableSectorsEndThePlayWithFailed) {
  // Play positions count the 150 frames of lead-in, so playing from 450 starts at sector 300 of
  // the image, the first of the second track.
  auto image = cdiotest::writeImage(dir.path(), "cut", {{{300}, {300}}});
  auto drive = open(image);
  ASSERT_TRUE(drive);
  // Leaves 100 of the 600 sectors, so sector 300 lies past the end of the file. This has to follow
  // the open, which would otherwise meet the short file itself.
  std::filesystem::resize_file(image.bin, 2352 * 100);
  testing::internal::CaptureStderr();
  // play() still returns 0: the failure arrives later through the recorder, so the pump has to run
  // before the end can be checked.
  ASSERT_EQ(drive->play(450, 600, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pump.ends, std::vector<rd::mci::PlayEnd>{rd::mci::PlayEnd::Failed});
  EXPECT_TRUE(pump.allOnUiThread);
  EXPECT_FALSE(drive->playing());
  EXPECT_NE(said.find("cannot read sectors 300"), std::string::npos) << said;
  EXPECT_TRUE(cdiotest::wavData(wav()).empty()) << "nothing was read, so nothing was played";
}
