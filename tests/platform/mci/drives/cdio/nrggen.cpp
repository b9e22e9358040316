/*
 * Builds Nero disc images in memory as byte strings, with no file access. nrgAudioChunks and
 * nrgCdText turn track lengths and a title into chunks, and nrgImage lays the given chunks after
 * the silent sectors and ends with a footer that points back to the first chunk. nrgAudioChunks
 * and nrgImage must get the same track lengths, because the byte offsets in the chunks count on
 * the 150 sectors that nrgImage puts first.
 */
#include "nrggen.h"

#include <algorithm>

namespace cdiotest {
namespace {

constexpr std::uint32_t kSector = 2352;

std::string be64(std::uint64_t v) { return be32(static_cast<std::uint32_t>(v >> 32)) + be32(static_cast<std::uint32_t>(v)); }
// Packs two decimal digits into one byte, so 12 becomes 0x12; values above 99 do not fit.
char bcd(std::uint32_t v) { return static_cast<char>((v / 10) << 4 | (v % 10)); }

std::string cuexEntry(char type, char track, char index, std::int32_t lsn) {
  return std::string{type, track, index, 0} + be32(static_cast<std::uint32_t>(lsn));
}

// A pack of 18 bytes: type, track, sequence number, character position, 12 bytes, and a
// CRC left zero (libcdio does not check it).
std::string cdTextPack(int type, int track, int seq, int position, const std::string& data) {
  std::string pack{static_cast<char>(type), static_cast<char>(track), static_cast<char>(seq),
                   static_cast<char>(std::min(position, 15))};
  pack += data;
  return pack + std::string(2, '\0');
}

}  // namespace

NrgChunk nrgCdText(const std::string& discTitle) {
  std::string text = discTitle + '\0' + "One" + '\0' + "Two" + '\0';
  text.resize((text.size() + 11) / 12 * 12, '\0');
  std::string packs;
  int seq = 0, track = 0, position = 0;
  for (std::size_t at = 0; at < text.size(); at += 12) {
    // The header describes the pack's first character, so track and position move on only after
    // the pack is made. With the title "Disc" the second pack starts at the NUL after "Two": track
    // 2, position 3.
    packs += cdTextPack(0x80, track, seq++, position, text.substr(at, 12));
    for (std::size_t i = at; i < at + 12; ++i) {
      ++position;
      if (text[i] == '\0') ++track, position = 0;
    }
  }
  // Taken before the size packs advance seq; with two text packs the last sequence number is 2 + 2
  // = 4.
  int textPacks = seq;
  // The block's sizes: code page, tracks 1 to 2, packs of each type, the last sequence
  // number, English.
  std::string sizes(36, '\0');
  sizes[1] = 1;
  sizes[2] = 2;
  sizes[4] = static_cast<char>(textPacks);
  sizes[4 + 15] = 3;
  sizes[20] = static_cast<char>(textPacks + 2);
  sizes[28] = 0x09;
  for (int i = 0; i < 3; ++i) packs += cdTextPack(0x8F, i, seq++, 0, sizes.substr(12 * static_cast<std::size_t>(i), 12));
  return {"CDTX", packs};
}

std::string be32(std::uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}

std::vector<NrgChunk> nrgAudioChunks(const std::vector<std::uint32_t>& sectors) {
  std::string cuex = cuexEntry(0x01, 0, 0, -150) + cuexEntry(0x01, bcd(1), 0, -150);
  std::string dao = be32(0) + std::string(13, '\0') + std::string(3, '\0');
  dao += static_cast<char>(1);
  dao += static_cast<char>(sectors.size());
  std::int32_t lsn = 0;
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    auto track = static_cast<std::uint32_t>(i + 1);
    std::int32_t end = lsn + static_cast<std::int32_t>(sectors[i]);
    bool last = i + 1 == sectors.size();
    cuex += cuexEntry(0x01, bcd(track), 1, lsn);
    // The end of one track is index 0 of the next, or the lead-out 0xAA after the last. Lengths
    // {300, 225} give track 2 at 300 and the lead-out at 525.
    cuex += cuexEntry(0x01, last ? static_cast<char>(0xAA) : bcd(track + 1), last ? 1 : 0, end);
    std::uint64_t index1 = (static_cast<std::uint64_t>(lsn) + 150) * kSector;
    std::string entry = std::string(10, '\0') + be32(kSector) + std::string{0, 0, 7, 0};
    // Track 1 starts at byte 0 and so takes in the lead-in; with 300 sectors its index 1 is at 150
    // * 2352 = 352800 and its end at 1058400.
    entry += be64(i == 0 ? 0 : index1) + be64(index1) + be64((static_cast<std::uint64_t>(end) + 150) * kSector);
    dao += entry;
    lsn = end;
  }
  std::string daoSize = be32(static_cast<std::uint32_t>(dao.size()));
  // The size is known only now. It is stored lowest byte first, unlike the other numbers, and
  // counts its own four bytes: two tracks give 22 + 2 * 42 = 106.
  dao.replace(0, 4, std::string(daoSize.rbegin(), daoSize.rend()));
  return {{"CUEX", cuex}, {"DAOX", dao}, {"SINF", be32(1)}, {"MTYP", be32(1)}, {"END!", ""}};
}

std::string nrgImage(const std::vector<std::uint32_t>& sectors, const std::vector<NrgChunk>& chunks) {
  std::uint64_t total = 150;
  for (std::uint32_t s : sectors) total += s;
  std::string image(static_cast<std::size_t>(total * kSector), '\0');
  std::uint64_t listAt = image.size();
  for (const NrgChunk& c : chunks) image += c.id + be32(static_cast<std::uint32_t>(c.data.size())) + c.data;
  image += "NER5" + be64(listAt);
  return image;
}

}  // namespace cdiotest
