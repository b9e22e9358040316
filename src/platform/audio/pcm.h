// The one sample format the drive plays: CD audio, 16-bit stereo at 44.1 kHz, and the
// byte order of its 16-bit samples.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace rd::audio {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = 4;        // one sample frame: left and right, 16 bits each
constexpr int kFramesPerSector = 588;    // a CD sector holds 1/75 s
constexpr std::size_t kBytesPerSector = 2352;

enum class ByteOrder { Little, Big };
constexpr ByteOrder kHostOrder = std::endian::native == std::endian::little ? ByteOrder::Little : ByteOrder::Big;

// Swaps the two bytes of every 16-bit sample; a trailing odd byte is left alone.
inline void swapSampleBytes(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    std::uint8_t b = data[i];
    data[i] = data[i + 1];
    data[i + 1] = b;
  }
}

}  // namespace rd::audio
