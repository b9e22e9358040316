// The table of contents of generated images, as the drive reads it and as the cdaudio
// device answers for it, with the disc identity worked out by hand for each disc.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "fixture.h"
#include "nrggen.h"
#include "platform/base/environment.h"
#include "platform/base/tempfiles.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/cdio/handle.h"
#include "platform/mci/drives/cdio/imagecheck.h"
#include "platform/mci/drives/cdio/reader.h"

namespace {

using cdiotest::DiscLayout;
using cdiotest::TrackLayout;

struct TocCase {
  const char* name;
  DiscLayout layout;
  std::vector<rd::mci::Frame> starts;
  std::vector<bool> audio;
  rd::mci::Frame leadOut;
  const char* identity;
};

// Identities: the sum of each start's (minutes << 16) + (seconds << 8) + frames; with fewer
// than 3 tracks, plus the length in frames, and with exactly 2 plus track 1's frames.
const TocCase kCases[] = {
    // 0:02:00, 0:06:00, 0:09:00 -> 512 + 1536 + 2304.
    {"three audio tracks", {{{300}, {225}, {151}}}, {150, 450, 675}, {true, true, true}, 826, "4352"},
    // 183 = 0:02:33 -> 545; 484 = 0:06:34 -> 1570; 5084 = 1:07:59 -> 65536 + 1792 + 59;
    // 5184 = 1:09:09 -> 65536 + 2304 + 9.
    {"odd starts past a minute", {{{301}, {4600}, {100}, {412}}, 33}, {183, 484, 5084, 5184}, {true, true, true, true},
     5596, "137351"},
    // 0:02:00 -> 512, plus 1000 frames.
    {"one track", {{{1000}}}, {150}, {true}, 1150, "1512"},
    // 160 = 0:02:10 -> 522; 660 = 0:08:60 -> 2108; plus track 1's 10 frames, plus 877 frames.
    {"two tracks", {{{500}, {377}}, 10}, {160, 660}, {true, true}, 1037, "3517"},
    {"data track first", {{{300, false}, {225}, {151}}}, {150, 450, 675}, {false, true, true}, 826, "4352"},
    {"cdrdao TOC file", {{{500}, {377}}, 10, DiscLayout::Sheet::CdrdaoToc}, {160, 660}, {true, true}, 1037, "3517"},
};

}  // namespace

TEST_F(CdioTest, TablesOfContentsAndIdentities) {
  for (const TocCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto image = cdiotest::writeImage(dir.path(), "disc", c.layout);
    auto drive = open(image);
    ASSERT_TRUE(drive);
    EXPECT_TRUE(drive->isImage());
    EXPECT_TRUE(drive->mediaPresent());
    auto toc = drive->tableOfContents();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->count(), static_cast<int>(c.starts.size()));
    for (int i = 0; i < toc->count(); ++i) {
      EXPECT_EQ(toc->tracks[static_cast<std::size_t>(i)].number, i + 1);
      EXPECT_EQ(toc->tracks[static_cast<std::size_t>(i)].start, c.starts[static_cast<std::size_t>(i)]) << "track " << i + 1;
      EXPECT_EQ(toc->tracks[static_cast<std::size_t>(i)].audio, c.audio[static_cast<std::size_t>(i)]) << "track " << i + 1;
    }
    EXPECT_EQ(toc->leadOut, c.leadOut);
    EXPECT_EQ(drive->position(), c.starts.front());

    // The samples come from where the sheet says, also for the last sectors of the disc.
    auto out = dir / "toc.wav";
    auto player = open(image, wavOptions(out));
    ASSERT_TRUE(player);
    pump.ends.clear();
    ASSERT_EQ(player->play(c.leadOut - 12, c.leadOut, pump.recorder(player)), 0u);
    ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    EXPECT_EQ(pump.ends, std::vector<rd::mci::PlayEnd>{rd::mci::PlayEnd::Reached});
    EXPECT_TRUE(cdiotest::wavData(out) == image.bytes(c.leadOut - 12, c.leadOut));

    rd::mci::setDrive(drive);
    EXPECT_EQ(send("info cdaudio identity wait"), c.identity);
    EXPECT_EQ(send("status cdaudio number of tracks wait"), std::to_string(c.starts.size()));
    EXPECT_EQ(send("status cdaudio type track 1 wait"), c.audio.front() ? "audio" : "other");
    EXPECT_EQ(send("status cdaudio media present wait"), "true");
    rd::mci::resetDevice();
  }
}

// An image's door is only in memory: the disc is gone while it is open and back after,
// and a scan finds it open and closes it first.
TEST_F(CdioTest, ImageDoorIsEmulated) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  auto drive = open(image);
  ASSERT_TRUE(drive);
  EXPECT_FALSE(drive->doorOpen());
  EXPECT_EQ(drive->openDoor(), 0u);
  EXPECT_TRUE(drive->doorOpen());
  EXPECT_FALSE(drive->mediaPresent());
  EXPECT_FALSE(drive->tableOfContents());
  EXPECT_EQ(drive->play(150, 200, pump.recorder(drive)), MCIERR_HARDWARE);
  EXPECT_EQ(drive->openDoor(), 0u) << "opening an open door again";
  EXPECT_TRUE(drive->doorOpen());
  EXPECT_EQ(drive->closeDoor(), 0u);
  EXPECT_FALSE(drive->doorOpen());
  ASSERT_TRUE(drive->tableOfContents());
  EXPECT_EQ(drive->tableOfContents()->leadOut, 675u);

  EXPECT_EQ(drive->openDoor(), 0u);
  drive->scanStarts();
  EXPECT_FALSE(drive->doorOpen());
  EXPECT_TRUE(drive->mediaPresent());
  EXPECT_TRUE(pump.ends.empty());
}

namespace {

MCIERROR openCdaudio(MCIDEVICEID& id) {
  MCI_OPEN_PARMSA p{};
  p.lpstrDeviceType = "cdaudio";
  MCIERROR e = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p));
  if (e == 0) id = p.wDeviceID;
  return e;
}

MCIERROR setOn(MCIDEVICEID id, DWORD_PTR flags, DWORD format = 0) {
  MCI_SET_PARMS p{};
  p.dwTimeFormat = format;
  return mciSendCommandA(id, MCI_SET, flags, reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR closeId(MCIDEVICEID id) { return mciSendCommandA(id, MCI_CLOSE, MCI_WAIT, 0); }

// The player's StopPlay: its open fails while it holds an instance, which it then closes.
void stopPlay(MCIDEVICEID& id) {
  openCdaudio(id);
  mciSendStringA("STOP cdaudio wait", nullptr, 0, nullptr);
  closeId(id);
}

// The player's ScanDisc as far as the disc-present question: true when it found the disc
// and the number of tracks.
bool scanFinds(MCIDEVICEID& id, int tracks) {
  if (openCdaudio(id) != 0) return false;
  EXPECT_EQ(setOn(id, MCI_SET_TIME_FORMAT, MCI_FORMAT_MSF), 0u);
  MCI_STATUS_PARMS p{};
  p.dwItem = MCI_STATUS_MEDIA_PRESENT;
  EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&p)), 0u);
  bool present = p.dwReturn != 0;
  if (present) {
    p.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
    EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&p)), 0u);
    EXPECT_EQ(p.dwReturn, static_cast<DWORD_PTR>(tracks));
  }
  closeId(id);
  return present;
}

// The player's OpenDoor: the instance that opened the door stays held, so its scan opens
// nothing.
void openDoor(MCIDEVICEID& id) {
  stopPlay(id);
  ASSERT_EQ(openCdaudio(id), 0u);
  ASSERT_EQ(setOn(id, MCI_SET_DOOR_OPEN | MCI_WAIT), 0u);
  MCIDEVICEID none = 0;
  EXPECT_FALSE(scanFinds(none, 0)) << "the door's instance is held";
}

}  // namespace

// The player's commands, sent as it sends them. With the door it opened still open, Play
// closes that instance, and from then on the door-close of E goes to a closed instance and
// fails. A scan (the Load button) closes an image's door and finds the disc again.
TEST_F(CdioTest, AScanClosesTheDoorTheProgramLeftOpenOnAnImage) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  auto drive = open(image);
  ASSERT_TRUE(drive);
  rd::mci::setDrive(drive);
  MCIDEVICEID id = 0;

  // E, E: the door opens and closes through the held instance, and the rescan finds the disc.
  openDoor(id);
  EXPECT_TRUE(drive->doorOpen());
  EXPECT_EQ(setOn(id, MCI_SET_DOOR_CLOSED | MCI_WAIT), 0u);
  EXPECT_EQ(closeId(id), 0u);
  EXPECT_FALSE(drive->doorOpen());
  EXPECT_TRUE(scanFinds(id, 2));

  // E, then Play: the play fails behind the open door and its instance is closed.
  openDoor(id);
  stopPlay(id);
  ASSERT_EQ(openCdaudio(id), 0u);
  EXPECT_EQ(setOn(id, MCI_SET_TIME_FORMAT, MCI_FORMAT_TMSF), 0u);
  MCI_PLAY_PARMS play{};
  play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
  play.dwFrom = MCI_MAKE_TMSF(1, 0, 0, 0);
  play.dwTo = MCI_MAKE_TMSF(2, 0, 0, 0);
  EXPECT_NE(mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
  EXPECT_EQ(closeId(id), 0u);
  // E: its door-close goes to the closed instance (the player says "No audio CD detected !").
  EXPECT_EQ(setOn(id, MCI_SET_DOOR_CLOSED | MCI_WAIT), MCIERR_INVALID_DEVICE_ID);
  EXPECT_TRUE(drive->doorOpen());

  // L: the scan closes the door and finds the disc; E twice works again.
  EXPECT_TRUE(scanFinds(id, 2));
  EXPECT_FALSE(drive->doorOpen());
  openDoor(id);
  EXPECT_TRUE(drive->doorOpen());
  EXPECT_EQ(setOn(id, MCI_SET_DOOR_CLOSED | MCI_WAIT), 0u);
  EXPECT_EQ(closeId(id), 0u);
  EXPECT_TRUE(scanFinds(id, 2));
  EXPECT_TRUE(notifications().empty()) << "a play that failed to start reports nothing";
}

// libcdio leaves a buffer unfilled past the lead-out: the image reader stops there and
// gives silence for the rest.
TEST_F(CdioTest, ImageReadsStopAtTheLeadOut) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  std::string error;
  auto handle = rd::mci::cdio::Handle::open(image.sheet.string(), error);
  ASSERT_TRUE(handle) << error;
  auto reader = rd::mci::cdio::makeImageReader(*handle, 675);
  std::vector<std::uint8_t> out(4 * 2352, 0xAB);
  ASSERT_TRUE(reader->read(673, 4, out.data(), error)) << error;
  std::vector<std::uint8_t> expected = image.bytes(673, 675);
  expected.resize(4 * 2352, 0);
  EXPECT_TRUE(out == expected);
  std::fill(out.begin(), out.end(), 0xAB);
  ASSERT_TRUE(reader->read(675, 4, out.data(), error));
  EXPECT_TRUE(out == std::vector<std::uint8_t>(4 * 2352, 0));
}

// A Nero image as Nero writes it, with or without CD-TEXT (whose longest text libcdio
// takes is 253 characters): its chunk list passes the checks and libcdio reads the tracks
// from it.
TEST_F(CdioTest, NeroImageOpensWithItsTracks) {
  std::vector<std::uint32_t> sectors{300, 225};
  for (bool cdText : {false, true}) {
    SCOPED_TRACE(cdText ? "with CD-TEXT" : "without CD-TEXT");
    auto chunks = cdiotest::nrgAudioChunks(sectors);
    if (cdText) chunks.insert(chunks.end() - 1, cdiotest::nrgCdText(std::string(253, 'a')));
    cdiotest::writeText(dir / "disc.nrg", cdiotest::nrgImage(sectors, chunks));
    std::string error;
    auto drive = rd::mci::CdioDrive::open((dir / "disc.nrg").string(), wavOptions(wav()), error);
    ASSERT_TRUE(drive) << error;
    auto toc = drive->tableOfContents();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->count(), 2);
    EXPECT_EQ(toc->tracks[0].start, 150u);
    EXPECT_EQ(toc->tracks[1].start, 450u);
    EXPECT_EQ(toc->leadOut, 675u);
  }
}

// The copy of a TOC with absolute names is gone once libcdio has it; a copy that a killed
// process left is removed by the next one, while those that live processes hold and those
// of other hosts stay.
TEST_F(CdioTest, TocCopiesAreRemovedOnceReadAndWhenTheirProcessIsGone) {
  namespace fs = std::filesystem;
  fs::path temp = dir / "tmp";
  fs::create_directory(temp);
  const rd::Environment saved = rd::environment();
  rd::Environment e = saved;
  e.tmpDir = temp.string();
  rd::setEnvironment(e);

  // Left an hour ago: a copy nobody holds, one a live player holds, one of another host.
  const auto hoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  std::string host = rd::tempfiles::hostName();
  std::string orphan = "rondisk-toc." + host + ".2147483647.1-0.toc";
  rd::tempfiles::Created held = rd::tempfiles::create(temp, "rondisk-toc", ".toc");
  ASSERT_GE(held.fd, 0);
  ::close(held.fd);
  std::string live = held.path.filename().string();
  std::string elsewhere = "rondisk-toc.another-host.2147483647.1-0.toc";
  for (const std::string& name : {orphan, elsewhere}) cdiotest::writeText(temp / name, "CD_DA\n");
  for (const std::string& name : {orphan, live, elsewhere}) fs::last_write_time(temp / name, hoursAgo);
  // Links to a TOC's folder: one whose copy a killed process left, one beside the live copy.
  std::string liveLink = live.substr(0, live.size() - 4) + ".dir";
  fs::create_directory_symlink(dir.path(), temp / ("rondisk-toc." + host + ".2147483647.2-0.dir"));
  fs::create_directory_symlink(dir.path(), temp / liveLink);

  DiscLayout layout{{{300}, {225}}, 0, DiscLayout::Sheet::CdrdaoToc};
  auto image = cdiotest::writeImage(dir.path(), "disc", layout);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(temp)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected{live, liveLink, elsewhere};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);

  rd::setEnvironment(saved);
}

// A TOC plays from a folder whose name no TOC line can hold, and what libcdio says of it
// names the user's TOC and files, not the copy it was handed.
TEST_F(CdioTest, TocFilesPlayFromAnyFolderAndLibcdioNamesTheUsersFiles) {
  std::filesystem::path folder = dir / "a \"quoted\"\nfolder";
  std::filesystem::create_directory(folder);
  auto image = cdiotest::writeImage(folder, "disc", {{{300}, {225}}, 0, DiscLayout::Sheet::CdrdaoToc});
  auto drive = open(image);
  ASSERT_TRUE(drive);
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  EXPECT_EQ(toc->count(), 2);
  EXPECT_EQ(toc->leadOut, 675u);

  const std::pair<const char*, std::string> refused[] = {
      {"CD_DA\nTRACK AUDIO\nFILE \"missing.bin\" 0\n", (folder / "missing.bin").string()},
      {"CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 0 70:00:00\n", (folder / "bad.toc").string() + " line 3"},
  };
  for (const auto& [text, named] : refused) {
    SCOPED_TRACE(text);
    cdiotest::writeText(folder / "bad.toc", text);
    std::string error;
    EXPECT_FALSE(rd::mci::CdioDrive::open((folder / "bad.toc").string(), {}, error));
    EXPECT_NE(error.find(named), std::string::npos) << error;
    EXPECT_EQ(error.find("rondisk-toc"), std::string::npos) << error;
  }
}

// TOC files in the forms cdrdao writes pass the check before libcdio.
TEST(TocCheck, TocFilesAsCdrdaoWritesThemPass) {
  const char* const texts[] = {
      "CD_DA\n\n// Track 1\nTRACK AUDIO\nNO COPY\nNO PRE_EMPHASIS\nTWO_CHANNEL_AUDIO\nFILE \"a b.bin\" 0 02:00:00\n",
      "CD_ROM\nCATALOG \"0123456789012\"\nTRACK MODE1_RAW\nDATAFILE \"d.bin\" 00:00:02\nTRACK AUDIO RW\n"
      "ISRC \"DEABC1234567\"\nSILENCE 00:00:01\nFILE \"d.bin\" #2352 0 588\nSTART 00:00:00\nINDEX 00:00:01\n",
      "CD_DA\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n  LANGUAGE 0 {\n    TITLE \"Disc\"\n  }\n}\n"
      "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"One\" } }\nPREGAP 00:02:00\nAUDIOFILE \"d.bin\" 0 00:00:03\n",
      "TRACK MODE2_FORM_MIX\r\nZERO MODE2_FORM_MIX 00:00:02\r\nDATAFILE \"x.bin\"\r\n",
      // MODE2 tracks that libcdio need not measure by their files.
      "TRACK MODE2\nFILE \"d.bin\" 0 00:00:01\nTRACK MODE2_FORM1\nDATAFILE \"d.bin\" 00:00:01\n"
      "TRACK MODE2_FORM2\nFILE \"d.bin\" 0 00:00:01\nDATAFILE \"d.bin\" 00:00:02\nTRACK MODE2_RAW\nDATAFILE \"d.bin\" 00:00:03\n",
  };
  for (const char* text : texts) EXPECT_EQ(rd::mci::cdio::checkTocText(text), "") << text;
}
