/*
 * Writes samples to a WAV file whose header is brought up to date after each chunk, so the file
 * can be read up to there even if the program ends abruptly. create() empties the file and writes
 * a header for no data. Each write() then appends at the descriptor's position, adds to
 * dataBytes_, and has updateSizes() patch the two size fields in place.
 */
#include "platform/audio/wav/wavsink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rd::audio {
namespace {

constexpr std::size_t kHeaderBytes = 44;
// The RIFF size field counts everything after itself and must fit 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

// Lowest byte first on any host, as WAV wants: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

// One call may take only part of the data, so the loop goes on from where it stopped. On false,
// errno still holds the reason for the caller's message.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// pwrite leaves the descriptor's position alone, so the next chunk still lands at the end of the
// file.
bool writeAt(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

void wavHeader(std::uint32_t dataBytes, std::uint8_t out[44]) {
  std::memcpy(out, "RIFF", 4);
  // The bytes after this field: 2352 bytes of data give 2352 + 44 - 8 = 2388.
  put32(out + 4, static_cast<std::uint32_t>(dataBytes + kHeaderBytes - 8));
  std::memcpy(out + 8, "WAVEfmt ", 8);
  put32(out + 16, 16);  // the size of the PCM format chunk
  put16(out + 20, 1);   // PCM
  put16(out + 22, kChannels);
  put32(out + 24, kSampleRate);
  put32(out + 28, kSampleRate * kBytesPerFrame);
  put16(out + 32, kBytesPerFrame);
  put16(out + 34, 16);
  std::memcpy(out + 36, "data", 4);
  put32(out + 40, dataBytes);
}

std::unique_ptr<WavSink> WavSink::create(const std::filesystem::path& path, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the WAV file " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  std::uint8_t header[kHeaderBytes];
  wavHeader(0, header);
  if (!writeAll(fd, header, sizeof header)) {
    // The text is built before the close, which may change errno.
    error = "cannot write the WAV file " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<WavSink>(new WavSink(path, fd));
}

WavSink::~WavSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool WavSink::write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
                    std::string& error) {
  (void)cancel;
  if (size == 0) return true;
  // Checked before anything is written, so a chunk that does not fit is refused whole.
  if (dataBytes_ + size > kMaxDataBytes) {
    error = "the WAV file " + path_.string() + " is full (4 GB)";
    return false;
  }
  if (!writeAll(fd_, data, size)) {
    error = "cannot write the WAV file " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  // Counted only once the whole chunk is written, so the size fields never promise missing
  // samples.
  dataBytes_ += size;
  return updateSizes(error);
}

bool WavSink::updateSizes(std::string& error) {
  std::uint8_t riff[4], data[4];
  put32(riff, static_cast<std::uint32_t>(dataBytes_ + kHeaderBytes - 8));
  put32(data, static_cast<std::uint32_t>(dataBytes_));
  if (writeAt(fd_, riff, 4, 4) && writeAt(fd_, data, 4, 40)) return true;
  error = "cannot write the WAV file " + path_.string() + ": " + std::strerror(errno);
  return false;
}

}  // namespace rd::audio
