// Paths that are no disc the drive can play fail to open with a reason a user can act on,
// instead of playing noise later.
#include <filesystem>
#include <functional>

#include "fixture.h"
#include "nrggen.h"

namespace {

using namespace std::string_literals;

// One row of the table below. `make` builds its source in the given directory only when the test
// reaches the row, and each string in `says` must occur somewhere in the error, in no particular
// order.
struct BadSource {
  const char* name;
  std::function<std::string(const std::filesystem::path& dir)> make;  // returns the path to open
  std::vector<const char*> says;
};

std::string multiFileCue(const std::filesystem::path& dir) {
  auto image = cdiotest::writeImage(dir, "multi", {{{300}, {225}}});
  cdiotest::writeText(image.sheet,
                      "FILE \"multi-1.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                      "FILE \"multi-2.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
  return image.sheet;
}

// A TOC file of `text` beside a BIN it names.
std::function<std::string(const std::filesystem::path&)> toc(std::string text) {
  // The text is captured by value because the returned function runs long after the argument of
  // `toc` is gone. It is a std::string so that a NUL inside it, as in the row without a mode,
  // reaches the file. The BIN of ten silent sectors exists, so a refusal comes from what the TOC
  // says and not from a file that is absent.
  return [text](const std::filesystem::path& dir) {
    cdiotest::writeText(dir / "d.bin", std::string(2352 * 10, '\0'));
    cdiotest::writeText(dir / "bad.toc", text);
    return (dir / "bad.toc").string();
  };
}

// A Nero image of two tracks whose chunk list `change` spoils.
std::function<std::string(const std::filesystem::path&)> nrg(
    std::function<void(std::vector<cdiotest::NrgChunk>&)> change) {
  // `change` edits the list before the image is put together from it, so the rest of the file
  // stays consistent. The rows below address the chunks by position: 0 is CUEX, 1 is DAOX, 2 is
  // SINF, 3 is MTYP, and the last is END!, which is why the CD-TEXT rows insert before `end() -
  // 1`. A change in the order that `nrgAudioChunks` returns would make them spoil the wrong chunk.
  return [change](const std::filesystem::path& dir) {
    std::vector<std::uint32_t> sectors{300, 225};
    auto chunks = cdiotest::nrgAudioChunks(sectors);
    change(chunks);
    cdiotest::writeText(dir / "bad.nrg", cdiotest::nrgImage(sectors, chunks));
    return (dir / "bad.nrg").string();
  };
}

const BadSource kBad[] = {
    {"a missing file", [](const auto& dir) { return (dir / "nothing.cue").string(); }, {"nothing.cue", "No such file"}},
    {"a missing device", [](const auto&) { return std::string("/dev/rondisk-no-such-drive"); }, {"No such file"}},
    {"a directory", [](const auto& dir) { return dir.string(); }, {"is a directory"}},
    {"garbage",
     [](const auto& dir) {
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
       // The file that the sheet names does exist here, and the source is still refused: the BIN
       // is expected under the sheet's own name. The error has to give both names and tell the
       // user what to rename.
       auto image = cdiotest::writeImage(dir, "named", {{{300}}});
       std::filesystem::rename(image.bin, dir / "other.bin");
       cdiotest::writeText(image.sheet, "FILE \"other.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
       return image.sheet.string();
     },
     {"named.bin", "missing", "other.bin", "name the BIN like the CUE sheet"}},
    {"an empty BIN",
     [](const auto& dir) {
       auto image = cdiotest::writeImage(dir, "empty", {{{300}}});
       // Truncates the BIN but leaves it in place, so this row differs from the ones about missing
       // files.
       cdiotest::writeText(image.bin, "");
       return image.sheet.string();
     },
     {"empty.cue"}},
    // libcdio stores tracks from the first one's number: others write before its table.
    {"a CUE sheet that begins at track 92",
     [](const auto& dir) {
       auto image = cdiotest::writeImage(dir, "late", {{{300}, {225}}});
       std::string text = cdiotest::readText(image.sheet);
       // Both numbers move together, so 92 and 93 still follow each other and the first number is
       // the only thing wrong with the sheet.
       text.replace(text.find("TRACK 01"), 8, "TRACK 92");
       text.replace(text.find("TRACK 02"), 8, "TRACK 93");
       cdiotest::writeText(image.sheet, text);
       return image.sheet.string();
     },
     {"late.cue begins with track 92", "numbered from 01"}},
    {"a CUE sheet that begins at track 2",
     [](const auto& dir) {
       auto image = cdiotest::writeImage(dir, "second", {{{300}}});
       std::string text = cdiotest::readText(image.sheet);
       // A tab and a single digit replace the usual space and two digits, so the check has to
       // parse the number rather than match the text "TRACK 02". The semicolon in the expected
       // message keeps a longer number such as 21 from passing for 2.
       text.replace(text.find("TRACK 01"), 8, "TRACK\t2");
       cdiotest::writeText(image.sheet, text);
       return image.sheet.string();
     },
     {"second.cue begins with track 2;"}},
    // libcdio counts its sectors in 32 bits: it would see a disc of some other length.
    {"a BIN of 10 TB",
     [](const auto& dir) {
       auto image = cdiotest::writeImage(dir, "huge", {{{300}}});
       // 10 << 40 bytes make 4,674,794,335 whole sectors of 2352 bytes. Cut to 32 bits that is
       // 379,827,039, a wrong length with no sign of the overflow. The shift needs the 64-bit
       // type, since an int could not hold the result.
       std::filesystem::resize_file(image.bin, std::uintmax_t{10} << 40);  // sparse
       return image.sheet.string();
     },
     {"huge.bin is longer than a CD can be (99:59:74)"}},
    // libcdio divides by the sector size of a track without a mode.
    {"a TOC with a TRACK of no mode", toc("TRACK \0\nFILE \"d.bin\" 0\n"s),
     {"bad.toc", "control characters"}},
    {"a TOC with a TRACK of an unknown mode", toc("TRACK \nFILE \"d.bin\" 0\n"), {"bad.toc", "line 1", "TRACK without a mode"}},
    {"a TOC whose FILE comes before any TRACK", toc("CD_DA\nFILE \"d.bin\" 0\n"), {"line 2", "before the first TRACK"}},
    {"a TOC whose position is no time", toc("TRACK AUDIO\nFILE \"d.bin\" 0:99:00\n"), {"line 2", "0:99:00"}},
    {"a TOC whose position has frame 75", toc("CD_DA\nTRACK AUDIO\nFILE \"d.bin\" 0 0:0:75\n"), {"line 3", "0:0:75"}},
    {"a TOC without tracks", toc("CD_DA\n"), {"no TRACK"}},
    {"a TOC track without data", toc("TRACK AUDIO\nTRACK AUDIO\nFILE \"d.bin\" 0\n"), {"line 2", "track 1"}},
    {"a TOC with an unclosed name", toc("TRACK AUDIO\nFILE \"d.bin 0\n"), {"line 2", "quotation mark"}},
    // libcdio knows no sector size for these modes, and divides by it where it measures
    // such a track by its file.
    {"a TOC whose last track is MODE2 of no length", toc("TRACK MODE2\nDATAFILE \"d.bin\"\n"),
     {"bad.toc", "the last track, of mode MODE2, has no FILE with a length"}},
    {"a TOC whose MODE2_FORM1 FILE has length 0", toc("TRACK MODE2_FORM1\nFILE \"d.bin\" 0 00:00:00\nTRACK AUDIO\nFILE \"d.bin\" 0\n"),
     {"line 2", "FILE of length 0 in a track of mode MODE2_FORM1"}},
    {"a TOC whose DATAFILE follows a MODE2_FORM2 track without a start",
     toc("TRACK MODE2_FORM2\nFILE \"d.bin\" 0 00:00:01\nTRACK AUDIO\nDATAFILE \"d.bin\"\n"),
     {"line 4", "DATAFILE without a start after a track of mode MODE2_FORM2"}},
    // libcdio asserts, or reads past its buffer, on each of these.
    {"a Nero footer pointing past the end",
     [](const auto& dir) {
       std::string image = cdiotest::nrgImage({300}, cdiotest::nrgAudioChunks({300}));
       // The last 8 bytes of the image are the offset of the chunk list, high word first. The new
       // value is 0x7fffffff00000000, still positive as a signed 64-bit number but far beyond the
       // end of the file.
       image.replace(image.size() - 8, 8, cdiotest::be32(0x7fffffff) + cdiotest::be32(0));
       cdiotest::writeText(dir / "bad.nrg", image);
       return (dir / "bad.nrg").string();
     },
     {"bad.nrg", "footer points outside"}},
    {"a Nero chunk longer than the list", nrg([](auto& c) { c[2].data = std::string(4, '\0') + "long"; c.pop_back(); }),
     {"SINF"}},
    {"a Nero CUEX of an odd number of entries", nrg([](auto& c) { c[0].data.resize(c[0].data.size() - 8); }),
     {"CUEX", "pairs"}},
    {"a Nero CUEX not starting at the lead-in", nrg([](auto& c) { c[0].data.replace(4, 4, cdiotest::be32(0)); }),
     {"CUEX", "lead-in"}},
    {"a Nero image with two track tables", nrg([](auto& c) { c.insert(c.begin(), c[0]); }), {"more than one track table"}},
    {"a Nero DAOX shorter than its tracks", nrg([](auto& c) { c[1].data.resize(22 + 42); }), {"DAOX", "too short"}},
    {"a Nero MTYP of 8 bytes", nrg([](auto& c) { c[3].data += c[3].data; }), {"MTYP", "4 bytes"}},
    {"a Nero image of no tracks", nrg([](auto& c) { c[0].data.resize(16); }), {"no track"}},
    // libcdio frees CD-TEXT it cannot read twice.
    {"a Nero CD-TEXT without its size packs",
     nrg([](auto& c) { c.insert(c.end() - 1, cdiotest::NrgChunk{"CDTX", std::string(18, '\0')}); }), {"CD-TEXT"}},
    {"a Nero CD-TEXT of 254 characters",
     nrg([](auto& c) { c.insert(c.end() - 1, cdiotest::nrgCdText(std::string(254, 'a'))); }), {"CD-TEXT is not whole"}},
    {"a Nero list without END!", nrg([](auto& c) { c.pop_back(); }), {"without END!"}},
    // libcdio opens it as a drive of 255 tracks.
    {"not a CD drive", [](const auto&) { return std::string("/dev/null"); }, {"/dev/null", "not a CD drive"}},
};

}  // namespace

// The rows share one directory and run in table order, so later ones overwrite names such as
// bad.toc and d.bin. A new row must write whatever it relies on. The checks are EXPECTs, so one
// row that fails does not hide the results of those after it.
TEST_F(CdioTest, SourcesThatAreNoPlayableDiscAreRefusedWithAReason) {
  for (const BadSource& bad : kBad) {
    SCOPED_TRACE(bad.name);
    std::string path = bad.make(dir.path());
    std::string error;
    auto drive = rd::mci::CdioDrive::open(path, wavOptions(wav()), error);
    EXPECT_FALSE(drive);
    // Words are checked one by one, so a failure names the word that is missing and shows the
    // whole error beside it.
    for (const char* word : bad.says) EXPECT_NE(error.find(word), std::string::npos) << "no \"" << word << "\" in: " << error;
  }
}

// A BIN cut short after the drive opened it: the read fails, the play ends with Failed.
TEST_F(CdioTest, UnreadableSectorsEndThePlayWithFailed) {
  // Disc addresses start at 150, so frame 450 is sector 300 of the BIN, the first of track 2. The
  // file is cut to 100 sectors after the open, which puts the whole range from 450 to 600 past its
  // end.
  auto image = cdiotest::writeImage(dir.path(), "cut", {{{300}, {300}}});
  auto drive = open(image);
  ASSERT_TRUE(drive);
  std::filesystem::resize_file(image.bin, 2352 * 100);
  // Capturing starts before the play, because the message about the sectors may be written at any
  // moment from then until the end is reported.
  testing::internal::CaptureStderr();
  // The play itself still returns 0. The failure arrives later through the recorder, so the test
  // has to run the pump until an end is recorded before it looks at the result.
  ASSERT_EQ(drive->play(450, 600, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pump.ends, std::vector<rd::mci::PlayEnd>{rd::mci::PlayEnd::Failed});
  EXPECT_TRUE(pump.allOnUiThread);
  EXPECT_FALSE(drive->playing());
  EXPECT_NE(said.find("cannot read sectors 300"), std::string::npos) << said;
  EXPECT_TRUE(cdiotest::wavData(wav()).empty()) << "nothing was read, so nothing was played";
}
