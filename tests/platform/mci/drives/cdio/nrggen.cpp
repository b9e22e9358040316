#include "nrggen.h"

namespace cdiotest {
namespace {

constexpr std::uint32_t kSector = 2352;

std::string be64(std::uint64_t v) { return be32(static_cast<std::uint32_t>(v >> 32)) + be32(static_cast<std::uint32_t>(v)); }
char bcd(std::uint32_t v) { return static_cast<char>((v / 10) << 4 | (v % 10)); }

std::string cuexEntry(char type, char track, char index, std::int32_t lsn) {
  return std::string{type, track, index, 0} + be32(static_cast<std::uint32_t>(lsn));
}

}  // namespace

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
    cuex += cuexEntry(0x01, last ? static_cast<char>(0xAA) : bcd(track + 1), last ? 1 : 0, end);
    std::uint64_t index1 = (static_cast<std::uint64_t>(lsn) + 150) * kSector;
    std::string entry = std::string(10, '\0') + be32(kSector) + std::string{0, 0, 7, 0};
    entry += be64(i == 0 ? 0 : index1) + be64(index1) + be64((static_cast<std::uint64_t>(end) + 150) * kSector);
    dao += entry;
    lsn = end;
  }
  std::string daoSize = be32(static_cast<std::uint32_t>(dao.size()));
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
