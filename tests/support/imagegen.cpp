#include "imagegen.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cdiotest {
namespace {

constexpr std::size_t kSector = 2352;

std::string msf(std::uint32_t sectors) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
  return text;
}

std::uint8_t bcd(std::uint32_t v) { return static_cast<std::uint8_t>((v / 10) << 4 | (v % 10)); }

// Audio: sample frame n of the BIN holds left = n, right = ~n (16 bits each, low byte first).
void audioSector(std::uint32_t lsn, std::uint8_t* out, bool motorola) {
  for (std::uint32_t j = 0; j < 588; ++j) {
    std::uint32_t n = lsn * 588 + j;
    auto left = static_cast<std::uint16_t>(n), right = static_cast<std::uint16_t>(~n ^ (n >> 16));
    std::uint8_t* s = out + j * 4;
    s[0] = static_cast<std::uint8_t>(left), s[1] = static_cast<std::uint8_t>(left >> 8);
    s[2] = static_cast<std::uint8_t>(right), s[3] = static_cast<std::uint8_t>(right >> 8);
    if (motorola) std::swap(s[0], s[1]), std::swap(s[2], s[3]);
  }
}

// Mode 1: the sync pattern, the address, the mode, then user data.
void dataSector(std::uint32_t lsn, std::uint8_t* out) {
  std::memset(out, 0x44, kSector);
  out[0] = 0;
  std::memset(out + 1, 0xFF, 10);
  out[11] = 0;
  std::uint32_t lba = lsn + 150;
  out[12] = bcd(lba / 4500), out[13] = bcd(lba / 75 % 60), out[14] = bcd(lba % 75), out[15] = 1;
}

}  // namespace

std::vector<std::uint8_t> Image::bytes(rd::mci::Frame from, rd::mci::Frame to) const {
  std::vector<std::uint8_t> all = readBytes(bin);
  std::size_t begin = static_cast<std::size_t>(from - 150) * kSector, end = static_cast<std::size_t>(to - 150) * kSector;
  if (end > all.size() || begin > end) {
    ADD_FAILURE() << "frames " << from << " to " << to << " are not in " << bin;
    return {};
  }
  return std::vector<std::uint8_t>(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                   all.begin() + static_cast<std::ptrdiff_t>(end));
}

Image writeImage(const std::filesystem::path& dir, const std::string& name, const DiscLayout& layout) {
  Image image;
  bool toc = layout.sheet == DiscLayout::Sheet::CdrdaoToc;
  image.sheet = dir / (name + (toc ? ".toc" : ".cue"));
  image.bin = dir / (name + ".bin");

  std::ofstream bin(image.bin, std::ios::binary | std::ios::trunc);
  std::vector<std::uint8_t> sector(kSector);
  std::uint32_t lsn = 0;
  auto put = [&](bool audio) {
    if (audio)
      audioSector(lsn, sector.data(), layout.motorola);
    else
      dataSector(lsn, sector.data());
    bin.write(reinterpret_cast<const char*>(sector.data()), kSector);
    ++lsn;
  };
  for (std::uint32_t i = 0; i < layout.firstIndex; ++i) put(layout.tracks.empty() || layout.tracks[0].audio);
  for (const TrackLayout& t : layout.tracks)
    for (std::uint32_t i = 0; i < t.sectors; ++i) put(t.audio);

  std::string text;
  if (toc) {
    bool data = false;
    for (const TrackLayout& t : layout.tracks) data = data || !t.audio;
    text = data ? "CD_ROM\n" : "CD_DA\n";
    std::uint32_t at = layout.firstIndex;
    for (const TrackLayout& t : layout.tracks) {
      text += std::string("\nTRACK ") + (t.audio ? "AUDIO" : "MODE1_RAW") + "\n";
      text += "FILE \"" + image.bin.filename().string() + "\" " + msf(at) + " " + msf(t.sectors) + "\n";
      at += t.sectors;
    }
  } else {
    text = "FILE \"" + image.bin.filename().string() + "\" " + (layout.motorola ? "MOTOROLA" : "BINARY") + "\n";
    std::uint32_t at = layout.firstIndex;
    for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "  TRACK %02zu %s\n", i + 1, layout.tracks[i].audio ? "AUDIO" : "MODE1/2352");
      text += line;
      if (i == 0 && layout.firstIndex > 0) text += "    INDEX 00 00:00:00\n";
      text += "    INDEX 01 " + msf(at) + "\n";
      at += layout.tracks[i].sectors;
    }
  }
  writeText(image.sheet, text);
  return image;
}

TempDir::TempDir() {
  char pattern[] = "/tmp/rondisk-cdio-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) ADD_FAILURE() << "no temporary directory";
  path_ = made ? made : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  std::string text = readText(file);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<std::uint8_t> wavData(const std::filesystem::path& file) {
  std::vector<std::uint8_t> all = readBytes(file);
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(all[at] | all[at + 1] << 8 | all[at + 2] << 16 | static_cast<std::uint32_t>(all[at + 3]) << 24);
  };
  auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(all[at] | all[at + 1] << 8); };
  if (all.size() < 44) {
    ADD_FAILURE() << file << " is too short for a WAV file";
    return {};
  }
  EXPECT_EQ(std::string(all.begin(), all.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(all.begin() + 8, all.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u16(20), 1u) << "PCM";
  EXPECT_EQ(u16(22), 2u) << "channels";
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 44100u * 4);
  EXPECT_EQ(u16(32), 4u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(std::string(all.begin() + 36, all.begin() + 40), "data");
  EXPECT_EQ(u32(4), all.size() - 8) << "RIFF size";
  EXPECT_EQ(u32(40), all.size() - 44) << "data size";
  return std::vector<std::uint8_t>(all.begin() + 44, all.end());
}

}  // namespace cdiotest
