/*
 * Turns a zlib stream back into the bytes it was made from. inflateZlib checks the two header
 * bytes, lets an Inflater decode the blocks, then compares the checksum stored behind them with
 * one computed over the output. The Inflater pulls bits through a BitReader; stored blocks are
 * copied, while fixed and dynamic blocks build a pair of Huffman codes and share one decoding
 * loop. Blocks append to the same output, because a back reference may reach into an earlier
 * block. A failure travels up as false or -1 and ends as nullopt.
 */
#include "platform/gdi/inflate.h"

#include <array>

namespace rd::gdi::detail {
namespace {

// Bytes are taken from the input only when a request needs them, so fewer than 8 unread bits
// remain after a successful read. alignToByte and bytePos depend on this.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  // Reads `count` bits (at most 16), least significant first; false at the end.
  bool bits(int count, unsigned& out) {
    // With at most 15 bits held when another byte is loaded, the 32-bit buffer cannot overflow. A
    // count of 0 loads nothing and yields 0, which codes() needs for symbols without extra bits.
    while (have_ < count) {
      if (pos_ >= data_.size()) return false;
      buffer_ |= static_cast<std::uint32_t>(data_[pos_++]) << have_;
      have_ += 8;
    }
    out = buffer_ & ((1u << count) - 1);
    buffer_ >>= count;
    have_ -= count;
    return true;
  }

  // The bits dropped belong to the byte pos_ has already passed, so pos_ itself is the next whole
  // byte and need not move.
  void alignToByte() {
    buffer_ = 0;
    have_ = 0;
  }
  std::size_t bytePos() const { return pos_; }
  // Does no bounds check; stored() compares the length with the remaining data first.
  void skipBytes(std::size_t n) { pos_ += n; }
  std::span<const std::uint8_t> data() const { return data_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::uint32_t buffer_ = 0;
  int have_ = 0;
};

constexpr int kMaxBits = 15;

// A canonical Huffman code: how many codes of each length, and the symbols in code
// order. Decoding walks the lengths, comparing the code read so far with the range of
// codes of that length.
struct Huffman {
  // counts is indexed by code length. symbols has room for the longest list built here, the 288
  // literal and length symbols of a fixed block.
  std::array<std::uint16_t, kMaxBits + 1> counts{};
  std::array<std::uint16_t, 320> symbols{};

  // False for a code that assigns more codes than the lengths allow.
  bool build(const std::uint8_t* lengths, int n) {
    counts.fill(0);
    for (int i = 0; i < n; ++i) counts[lengths[i]]++;
    // Length 0 marks a symbol that has no code.
    counts[0] = 0;
    // left is the number of codes still free at the current length; it doubles with each further
    // bit. Three codes of length 1 give 2 - 3 = -1 and are refused. Codes left over at the end are
    // accepted, and decode() returns -1 when it meets one.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
      left <<= 1;
      left -= counts[len];
      if (left < 0) return false;
    }
    // next[len] is the slot in symbols where the codes of that length begin. Filling in symbol
    // order gives the canonical order: lengths {2, 1, 3, 3} produce symbols {1, 0, 2, 3}.
    std::array<std::uint16_t, kMaxBits + 1> next{};
    for (int len = 1; len < kMaxBits; ++len) next[len + 1] = static_cast<std::uint16_t>(next[len] + counts[len]);
    for (int i = 0; i < n; ++i)
      if (lengths[i]) symbols[next[lengths[i]]++] = static_cast<std::uint16_t>(i);
    return true;
  }

  // Returns the symbol, or -1 at the end of the input. first is the lowest code of the current
  // length and index its slot in symbols. With lengths {2, 1, 3, 3}, the bits 1, 1, 0 miss at
  // lengths 1 and 2; at length 3 code and first are both 6 and index is 2, so the result is
  // symbols[2], symbol 2.
  int decode(BitReader& in) const {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      unsigned bit;
      if (!in.bits(1, bit)) return -1;
      code |= static_cast<int>(bit);
      int count = counts[len];
      if (code - first < count) return symbols[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;  // a code no symbol has
  }
};

// Base values and extra bit counts are parallel tables. Length symbol 266 has index 9: base 13
// with one extra bit, so a length of 13 or 14.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                     33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// out_ never grows beyond max_, so max_ - out_.size() cannot wrap; every append is preceded by a
// check that keeps it so.
class Inflater {
 public:
  Inflater(std::span<const std::uint8_t> data, std::size_t maxOutput) : in_(data), max_(maxOutput) {}

  bool run() {
    unsigned last = 0;
    do {
      unsigned type;
      // The final-block flag comes before the two type bits. Type 3 falls through to false.
      if (!in_.bits(1, last) || !in_.bits(2, type)) return false;
      bool ok = type == 0 ? stored() : type == 1 ? fixed() : type == 2 ? dynamic() : false;
      if (!ok) return false;
    } while (!last);
    return true;
  }

  std::vector<std::uint8_t>& output() { return out_; }
  // Counts a partly read last byte as used, which is right for the checksum because it starts on a
  // byte boundary.
  std::size_t consumed() const { return in_.bytePos(); }

 private:
  bool stored() {
    in_.alignToByte();
    std::size_t at = in_.bytePos();
    auto data = in_.data();
    if (data.size() - at < 4) return false;
    unsigned len = data[at] | (data[at + 1] << 8);
    unsigned nlen = data[at + 2] | (data[at + 3] << 8);
    // The length is followed by its complement: 5 is stored as 0x0005 and then 0xFFFA.
    if ((len ^ 0xFFFFu) != nlen) return false;
    if (data.size() - at - 4 < len || max_ - out_.size() < len) return false;
    out_.insert(out_.end(), data.begin() + static_cast<std::ptrdiff_t>(at + 4),
                data.begin() + static_cast<std::ptrdiff_t>(at + 4 + len));
    in_.skipBytes(4 + len);
    return true;
  }

  bool fixed() {
    std::array<std::uint8_t, 320> lengths{};
    int i = 0;
    // These lengths are set by the format and not sent. Symbols 286 and 287 get codes because the
    // numbering needs them, but codes() refuses them.
    for (; i < 144; ++i) lengths[i] = 8;
    for (; i < 256; ++i) lengths[i] = 9;
    for (; i < 280; ++i) lengths[i] = 7;
    for (; i < 288; ++i) lengths[i] = 8;
    Huffman lit, dist;
    std::array<std::uint8_t, 30> dl{};
    dl.fill(5);
    if (!lit.build(lengths.data(), 288) || !dist.build(dl.data(), 30)) return false;
    return codes(lit, dist);
  }

  bool dynamic() {
    unsigned hlit, hdist, hclen;
    if (!in_.bits(5, hlit) || !in_.bits(5, hdist) || !in_.bits(4, hclen)) return false;
    hlit += 257;
    hdist += 1;
    hclen += 4;
    // Five bits could give up to 288 and 32. The limits keep the sum at 316 or less, inside the
    // 320 entries of lengths below.
    if (hlit > 286 || hdist > 30) return false;
    static constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> clen{};
    // Lengths that are not sent stay 0, so those symbols have no code.
    for (unsigned i = 0; i < hclen; ++i) {
      unsigned v;
      if (!in_.bits(3, v)) return false;
      clen[kOrder[i]] = static_cast<std::uint8_t>(v);
    }
    Huffman lencode;
    if (!lencode.build(clen.data(), 19)) return false;

    // Literal and distance lengths are read as one list, since a repeat may run across the border
    // between them. They are split at hlit afterwards.
    std::array<std::uint8_t, 320> lengths{};
    unsigned n = 0;
    while (n < hlit + hdist) {
      int sym = lencode.decode(in_);
      if (sym < 0) return false;
      if (sym < 16) {
        lengths[n++] = static_cast<std::uint8_t>(sym);
        continue;
      }
      unsigned repeat, extra;
      std::uint8_t value = 0;
      if (sym == 16) {
        // Symbol 16 repeats the previous length, so it cannot come first. Extra bits of 2 mean
        // five copies.
        if (n == 0 || !in_.bits(2, extra)) return false;
        value = lengths[n - 1];
        repeat = 3 + extra;
      } else if (sym == 17) {
        if (!in_.bits(3, extra)) return false;
        repeat = 3 + extra;
      } else {
        if (!in_.bits(7, extra)) return false;
        repeat = 11 + extra;
      }
      // Checked before writing, so that a repeat cannot run past the announced lists.
      if (n + repeat > hlit + hdist) return false;
      while (repeat--) lengths[n++] = value;
    }
    if (lengths[256] == 0) return false;  // no end-of-block code
    Huffman lit, dist;
    if (!lit.build(lengths.data(), static_cast<int>(hlit))) return false;
    if (!dist.build(lengths.data() + hlit, static_cast<int>(hdist))) return false;
    return codes(lit, dist);
  }

  // Decodes up to the end-of-block symbol 256. Symbols below it are literal bytes; those above
  // start a length, which a distance must follow.
  bool codes(const Huffman& lit, const Huffman& dist) {
    for (;;) {
      int sym = lit.decode(in_);
      if (sym < 0) return false;
      if (sym < 256) {
        if (out_.size() >= max_) return false;
        out_.push_back(static_cast<std::uint8_t>(sym));
        continue;
      }
      if (sym == 256) return true;
      sym -= 257;
      if (sym >= 29) return false;
      unsigned extra, length, distance;
      if (!in_.bits(kLengthExtra[sym], extra)) return false;
      length = kLengthBase[sym] + extra;
      int dsym = dist.decode(in_);
      if (dsym < 0 || dsym >= 30) return false;
      if (!in_.bits(kDistExtra[dsym], extra)) return false;
      distance = kDistBase[dsym] + extra;
      // A distance may not point before the start of the output. It is at least 1, as the smallest
      // base is 1.
      if (distance > out_.size() || max_ - out_.size() < length) return false;
      std::size_t from = out_.size() - distance;
      // Copying byte by byte matters when length exceeds distance: distance 1 and length 3 repeat
      // the last byte three times, reading bytes this loop has just added. Indexes are used
      // because push_back may move the storage.
      for (unsigned i = 0; i < length; ++i) out_.push_back(out_[from + i]);
    }
  }

  BitReader in_;
  std::size_t max_;
  std::vector<std::uint8_t> out_;
};

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    // Reducing at every byte keeps both sums below 65521, so they cannot overflow. The single byte
    // 97 gives a = b = 98, hence 0x00620062.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> inflateZlib(std::span<const std::uint8_t> stream, std::size_t maxOutput) {
  if (stream.size() < 6) return std::nullopt;
  unsigned cmf = stream[0], flg = stream[1];
  // Requires the deflate method, a window of at most 32 KiB, a header divisible by 31 and no
  // preset dictionary. 0x78 0x9C passes: 0x789C is 30876, or 31 * 996.
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20)) return std::nullopt;
  Inflater inflater(stream.subspan(2), maxOutput);
  if (!inflater.run()) return std::nullopt;
  std::size_t end = 2 + inflater.consumed();
  // consumed() never exceeds the data it was given, so end is at most the stream size and the
  // subtraction cannot wrap.
  if (stream.size() - end < 4) return std::nullopt;
  std::uint32_t stored = 0;
  // The checksum is stored high byte first, unlike the lengths inside the blocks.
  for (std::size_t i = 0; i < 4; ++i) stored = (stored << 8) | stream[end + i];
  if (stored != adler32(inflater.output())) return std::nullopt;
  return std::move(inflater.output());
}

}  // namespace rd::gdi::detail
