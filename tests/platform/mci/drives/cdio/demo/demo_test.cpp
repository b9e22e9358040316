// The demo disc: written once into the cache, rewritten when damaged, six different short
// pieces of real music that the drive plays like any image.
#include <cmath>
#include <cstdlib>

#include "fixture.h"
#include "platform/mci/drives/cdio/demo/demodisc.h"
#include "platform/mci/drives/cdio/open.h"

namespace {

double rms(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i + 1 < to; i += 2 * 7) {  // every 7th sample is plenty
    auto s = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
    sum += static_cast<double>(s) * s;
    ++n;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

}  // namespace

TEST_F(CdioTest, DemoDiscIsMusicWrittenOnce) {
  std::string error;
  auto cue = rd::mci::demo::ensureImage(dir / "cache", error);
  ASSERT_TRUE(cue) << error;
  EXPECT_EQ(*cue, dir / "cache" / "demo.cue");
  auto bin = dir / "cache" / "demo.bin";
  std::vector<std::uint8_t> first = cdiotest::readBytes(bin);

  auto drive = open(cdiotest::Image{*cue, bin});
  ASSERT_TRUE(drive);
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  EXPECT_EQ(toc->count(), 6);
  EXPECT_EQ(first.size(), static_cast<std::size_t>(toc->leadOut - 150) * 2352);
  std::vector<std::vector<std::uint8_t>> openings;
  for (const rd::mci::Track& t : toc->tracks) {
    SCOPED_TRACE("track " + std::to_string(t.number));
    EXPECT_TRUE(t.audio);
    double seconds = (toc->trackEnd(t.number) - t.start) / 75.0;
    EXPECT_GE(seconds, 10.0);
    EXPECT_LE(seconds, 40.0);
    std::size_t begin = static_cast<std::size_t>(t.start - 150) * 2352, end = static_cast<std::size_t>(toc->trackEnd(t.number) - 150) * 2352;
    // Sound all through the piece, not only at its start, and below full scale.
    double firstHalf = rms(first, begin, (begin + end) / 2), secondHalf = rms(first, (begin + end) / 2, end);
    EXPECT_GT(firstHalf, 1000.0);
    EXPECT_GT(secondHalf, 500.0);
    int peak = 0;
    for (std::size_t i = begin; i + 1 < end; i += 2) peak = std::max(peak, std::abs(static_cast<std::int16_t>(first[i] | first[i + 1] << 8)));
    EXPECT_LT(peak, 32767) << "clipped";
    openings.emplace_back(first.begin() + static_cast<std::ptrdiff_t>(begin), first.begin() + static_cast<std::ptrdiff_t>(begin + 5 * 44100 * 4));
  }
  for (std::size_t a = 0; a < openings.size(); ++a)
    for (std::size_t b = a + 1; b < openings.size(); ++b) EXPECT_FALSE(openings[a] == openings[b]) << a + 1 << " and " << b + 1;

  // A second start finds it complete and leaves it alone.
  auto written = std::filesystem::last_write_time(bin);
  ASSERT_TRUE(rd::mci::demo::ensureImage(dir / "cache", error));
  EXPECT_EQ(std::filesystem::last_write_time(bin), written);

  // A damaged image (cut short, or a sheet of another version) is written again, the same.
  std::filesystem::resize_file(bin, 1000);
  ASSERT_TRUE(rd::mci::demo::ensureImage(dir / "cache", error));
  EXPECT_TRUE(cdiotest::readBytes(bin) == first);
  cdiotest::writeText(*cue, "REM Rondisk demo disc, version 0\n");
  ASSERT_TRUE(rd::mci::demo::ensureImage(dir / "cache", error));
  EXPECT_EQ(cdiotest::readText(*cue), rd::mci::demo::cueSheet());
  EXPECT_TRUE(std::filesystem::is_empty(dir / "cache") == false);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "cache")) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u) << "no temporary files stay behind";
}

TEST_F(CdioTest, DemoDiscThatCannotBeWrittenSaysWhere) {
  cdiotest::writeText(dir / "file", "not a directory");
  std::string error;
  EXPECT_FALSE(rd::mci::demo::ensureImage(dir / "file" / "cache", error));
  EXPECT_NE(error.find("cannot write the demo disc"), std::string::npos) << error;
  EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
}
