// The Nero check: the footer, then every chunk of the list whole and of the size and kind
// libcdio takes, since it asserts on them or reads past them.
#include "platform/mci/drives/cdio/imagecheck.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace rd::mci::cdio {
namespace {

constexpr std::size_t kFooterBytes = 12;
constexpr std::uint64_t kMaxChunkList = 4096;  // libcdio asserts this
constexpr std::uint32_t kDaoHeader = 22, kDaoiEntry = 30, kDaoxEntry = 42;

std::uint32_t be32(const char* p) {
  auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}
std::uint64_t be64(const char* p) { return std::uint64_t{be32(p)} << 32 | be32(p + 4); }

// Where the chunk list starts, from the footer; nullopt when there is no Nero footer.
std::optional<std::uint64_t> chunkListStart(std::uint64_t size, const ReadAt& read) {
  if (size < kFooterBytes) return std::nullopt;
  std::array<char, kFooterBytes> footer{};
  if (!read(size - kFooterBytes, footer.size(), footer.data())) return std::nullopt;
  if (std::memcmp(footer.data() + 4, "NERO", 4) == 0) return be32(footer.data() + 8);
  if (std::memcmp(footer.data(), "NER5", 4) == 0) return be64(footer.data() + 4);
  return std::nullopt;
}

// Whether libcdio's CD-TEXT reader takes these packs: when it refuses them it frees its
// CD-TEXT twice, so only what it takes may reach it. Its rules: no double-byte text, each
// block announced by three size packs (0x8F, the second saying 3 in its byte 11), no
// text of 254 bytes or more, and no text opening with a tab ("same as the track before")
// for the first track.
bool cdTextReadable(const unsigned char* d, std::size_t n) {
  constexpr std::size_t kPack = 18;
  if (n < kPack || n % kPack != 0) return false;
  int block = -1, seq = 0, firstTrack = 0;
  std::size_t length = 0;  // of the text being gathered, which runs on across packs
  bool tabFirst = false;
  for (std::size_t at = 0; at < n; at += kPack, ++seq) {
    const unsigned char* pack = d + at;
    int packBlock = (pack[3] >> 4) & 0x07;
    if (packBlock != block || pack[2] != seq) {
      block = packBlock;
      seq = 0;
      // The size packs are looked for in what is left from here.
      int packsIn15 = 0;
      firstTrack = 0;
      for (std::size_t i = at; i + kPack <= n; i += kPack) {
        if (d[i] != 0x8F) continue;
        if (d[i + 1] == 0) firstTrack = d[i + 5];
        if (d[i + 1] == 1) packsIn15 = d[i + 11];
      }
      if (packsIn15 != 3) return false;
    }
    if (pack[3] & 0x80) return false;
    int type = pack[0];
    bool text = (type >= 0x80 && type <= 0x87) || type == 0x8E;
    if (!text) continue;
    int track = pack[1];
    std::size_t j = type == 0x87 && pack[4] <= 31 ? 2 : 0;
    for (; j < 12; ++j) {
      if (length + 2 >= 256) return false;
      unsigned char c = pack[4 + j];
      if (c != 0) {
        if (length == 0) tabFirst = c == '\t';
        ++length;
      } else if (length > 0) {
        if (tabFirst && track <= firstTrack) return false;
        length = 0;
        track = (track + 1) & 0xFF;
      }
    }
  }
  return true;
}

// One track table (CUES, CUEX, ETNF or ETN2): the tracks it gives, or a problem.
std::string trackTable(const std::string& id, const char* d, std::uint32_t length, int& tracks) {
  auto entriesOf = [&](std::uint32_t size) -> std::optional<std::uint32_t> {
    if (length % size != 0) return std::nullopt;
    return length / size;
  };
  if (id == "CUES" || id == "CUEX") {
    auto entries = entriesOf(8);
    if (!entries || *entries < 2 || *entries % 2 != 0) return id + " holds no whole pairs of entries";
    auto entry = [&](std::uint32_t i) { return d + 8 * static_cast<std::size_t>(i); };
    if (id == "CUEX") {
      if (static_cast<std::int32_t>(be32(entry(0) + 4)) != -150) return "CUEX does not start at the lead-in";
      for (std::uint32_t i = 2; i < *entries; i += 2) {
        int format = static_cast<unsigned char>(entry(i)[2]) >> 4;
        if (format > 1) return "CUEX gives an address of unknown form";
        if (entry(i)[1] == entry(i + 1)[1]) return "CUEX pairs an entry with the same track";
      }
      tracks = static_cast<int>((*entries - 2) / 2);
    } else {
      for (std::uint32_t i = 1; i + 1 < *entries; i += 2)
        if (entry(i)[1] != entry(i + 1)[1]) return "CUES pairs entries of two tracks";
      tracks = static_cast<int>((*entries - 1) / 2);
    }
    return {};
  }
  bool v2 = id == "ETN2";
  auto entries = entriesOf(v2 ? 32 : 20);
  if (!entries) return id + " holds a part of an entry";
  for (std::uint32_t i = 0; i < *entries; ++i) {
    const char* e = d + static_cast<std::size_t>(i) * (v2 ? 32 : 20);
    std::uint32_t start = v2 ? static_cast<std::uint32_t>(be64(e)) : be32(e);
    std::uint32_t len = v2 ? static_cast<std::uint32_t>(be64(e + 8)) : be32(e + 4);
    std::uint32_t mode = be32(e + (v2 ? 16 : 8));
    std::uint32_t startLsn = be32(e + (v2 ? 20 : 12));
    std::uint32_t block = 0;
    switch (mode) {
      case 0:
      case 2: block = 2048; break;
      case 3: block = 2336; break;
      case 6:
      case 0x20: block = v2 ? 0 : 2336; break;
      case 7: block = 2352; break;
      default: break;
    }
    if (block == 0) return id + " gives a track of an unknown mode";
    if (!v2 && (len % block != 0 || startLsn * block != start)) return "ETNF gives a track of a size that is no sectors";
  }
  tracks = static_cast<int>(*entries);
  return {};
}

}  // namespace

ReadAt readFromMemory(std::string_view bytes) {
  return [bytes](std::uint64_t offset, std::size_t size, char* out) {
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    std::memcpy(out, bytes.data() + offset, size);
    return true;
  };
}

bool looksLikeNrg(std::uint64_t fileSize, const ReadAt& read) { return chunkListStart(fileSize, read).has_value(); }

std::string checkNrg(std::uint64_t fileSize, const ReadAt& read) {
  auto start = chunkListStart(fileSize, read);
  if (!start) return "it has no Nero footer";
  if (*start > fileSize - kFooterBytes || fileSize - *start > kMaxChunkList)
    return "its footer points outside the image";
  // The list runs to the end of the file; libcdio reads it whole.
  std::vector<char> list(static_cast<std::size_t>(fileSize - *start));
  if (!read(*start, list.size(), list.data())) return "its chunk list cannot be read";
  int tracks = 0;
  bool table = false;
  std::size_t pos = 0;
  for (;;) {
    if (pos + 8 > list.size()) return "its chunk list has no END!";
    std::string id(list.data() + pos, 4);
    std::uint32_t length = be32(list.data() + pos + 4);
    if (length > list.size() - pos - 8) return "its chunk " + id + " runs past the end of the image";
    const char* data = list.data() + pos + 8;
    if (id == "END!") break;
    if (id == "CUES" || id == "CUEX" || id == "ETNF" || id == "ETN2") {
      if (table) return "it has more than one track table";
      table = true;
      if (std::string problem = trackTable(id, data, length, tracks); !problem.empty()) return problem;
      if (tracks > kMaxTracks) return "more than 99 tracks";
    } else if (id == "DAOI" || id == "DAOX") {
      std::uint32_t entry = id == "DAOI" ? kDaoiEntry : kDaoxEntry;
      if (length < kDaoHeader + entry * static_cast<std::uint32_t>(tracks > 0 ? tracks : 1))
        return id + " is too short for the tracks";
    } else if (id == "SINF" || id == "MTYP") {
      if (length != 4) return id + " is not 4 bytes long";
    } else if (id == "CDTX") {
      if (!cdTextReadable(reinterpret_cast<const unsigned char*>(data), length))
        return "its CD-TEXT is not whole (libcdio cannot read it)";
    } else if (id == "NERO" || id == "NER5") {
      return "its chunk list runs into the footer without END!";
    }
    pos += 8 + length;
  }
  if (tracks < 1) return "it holds no track";
  return {};
}

}  // namespace rd::mci::cdio
