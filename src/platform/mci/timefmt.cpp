/*
 * Converts between frame counts, the packed MCI words that callers see, and their text.
 * encodePosition and decodePosition are counterparts, and use the table of contents only for TMSF,
 * where the offset counts from a track's start. A packed word carries no mark of its format, so
 * formatValue, replyValue and decodePosition must be given the TimeFormat it was packed in.
 */
#include "platform/mci/timefmt.h"

#include <cstdio>

namespace rd::mci {

std::optional<TimeFormat> timeFormatFromMci(DWORD value) {
  switch (value) {
    case MCI_FORMAT_MILLISECONDS:
      return TimeFormat::Milliseconds;
    case MCI_FORMAT_MSF:
      return TimeFormat::Msf;
    case MCI_FORMAT_TMSF:
      return TimeFormat::Tmsf;
    default:
      return std::nullopt;  // frames, bytes, SMPTE: not a cdaudio format
  }
}

DWORD timeFormatToMci(TimeFormat format) {
  switch (format) {
    case TimeFormat::Milliseconds:
      return MCI_FORMAT_MILLISECONDS;
    case TimeFormat::Msf:
      return MCI_FORMAT_MSF;
    case TimeFormat::Tmsf:
      return MCI_FORMAT_TMSF;
  }
  return MCI_FORMAT_MSF;
}

const char* timeFormatName(TimeFormat format) {
  switch (format) {
    case TimeFormat::Milliseconds:
      return "milliseconds";
    case TimeFormat::Msf:
      return "msf";
    case TimeFormat::Tmsf:
      return "tmsf";
  }
  return "msf";
}

// Minutes are not reduced, as there is no hour field. At 75 frames a second, 18780 frames are 250
// seconds and 30 frames, so 4:10:30.
Msf framesToMsf(Frame frames) {
  return {frames / kFramesPerMinute, (frames / kFramesPerSecond) % 60, frames % kFramesPerSecond};
}

namespace {
// A packed field is one byte wide. Larger values stick at 255, where a plain cast would turn 256
// minutes into 0.
BYTE byteOf(unsigned v) { return static_cast<BYTE>(v > 255 ? 255 : v); }
}  // namespace

DWORD packMsf(Frame frames) {
  Msf msf = framesToMsf(frames);
  return MCI_MAKE_MSF(byteOf(msf.minutes), byteOf(msf.seconds), byteOf(msf.frames));
}

DWORD packTmsf(int track, Frame offset) {
  Msf msf = framesToMsf(offset);
  return MCI_MAKE_TMSF(byteOf(static_cast<unsigned>(track)), byteOf(msf.minutes), byteOf(msf.seconds),
                       byteOf(msf.frames));
}

DWORD encodePosition(TimeFormat format, Frame frame, const TableOfContents& toc) {
  switch (format) {
    case TimeFormat::Milliseconds:
      // In 32 bits the product would overflow past frame 4294967. The division rounds down: at 75
      // frames a second frame 1 gives 13 ms, which decodePosition rounds up to frame 1 again.
      return static_cast<DWORD>(static_cast<std::uint64_t>(frame) * 1000 / kFramesPerSecond);
    case TimeFormat::Msf:
      return packMsf(frame);
    case TimeFormat::Tmsf: {
      int n = toc.trackAt(frame);
      const Track* t = toc.track(n);
      // A frame before the first track gives track 1 at offset 0, because the unsigned subtraction
      // would wrap. With no tracks, n is 0 and t is null.
      return packTmsf(n, t && frame > t->start ? frame - t->start : 0);
    }
  }
  return 0;
}

DWORD encodeLength(TimeFormat format, Frame frames) {
  if (format == TimeFormat::Milliseconds)
    return static_cast<DWORD>(static_cast<std::uint64_t>(frames) * 1000 / kFramesPerSecond);
  return packMsf(frames);
}

std::optional<Frame> decodePosition(TimeFormat format, DWORD value, const TableOfContents& toc) {
  switch (format) {
    case TimeFormat::Milliseconds:
      // Rounded up, so that a position read back in milliseconds names the same frame.
      return static_cast<Frame>((static_cast<std::uint64_t>(value) * kFramesPerSecond + 999) / 1000);
    case TimeFormat::Msf: {
      unsigned s = MCI_MSF_SECOND(value), f = MCI_MSF_FRAME(value);
      if (s >= 60 || f >= kFramesPerSecond) return std::nullopt;
      return msfToFrames(MCI_MSF_MINUTE(value), s, f);
    }
    case TimeFormat::Tmsf: {
      // Track 0 or one past the last finds no Track and ends in nullopt. A word with only its
      // track set, such as 3:00:00:00, means the start of track 3.
      const Track* t = toc.track(MCI_TMSF_TRACK(value));
      unsigned s = MCI_TMSF_SECOND(value), f = MCI_TMSF_FRAME(value);
      if (!t || s >= 60 || f >= kFramesPerSecond) return std::nullopt;
      return t->start + msfToFrames(MCI_TMSF_MINUTE(value), s, f);
    }
  }
  return std::nullopt;
}

std::string formatMsf(DWORD msf) {
  // Each field is at most 255, so even four of them fit the buffer.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u:%02u:%02u", MCI_MSF_MINUTE(msf), MCI_MSF_SECOND(msf),
                MCI_MSF_FRAME(msf));
  return buf;
}

std::string formatTmsf(DWORD tmsf) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u:%02u:%02u:%02u", MCI_TMSF_TRACK(tmsf), MCI_TMSF_MINUTE(tmsf),
                MCI_TMSF_SECOND(tmsf), MCI_TMSF_FRAME(tmsf));
  return buf;
}

std::string formatValue(TimeFormat format, DWORD value) {
  switch (format) {
    case TimeFormat::Milliseconds:
      return std::to_string(value);
    case TimeFormat::Msf:
      return formatMsf(value);
    case TimeFormat::Tmsf:
      return formatTmsf(value);
  }
  return {};
}

std::string replyValue(TimeFormat format, DWORD value) {
  char buf[32];
  switch (format) {
    case TimeFormat::Milliseconds:
      return std::to_string(value);
    case TimeFormat::Msf:
      std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", MCI_MSF_MINUTE(value), MCI_MSF_SECOND(value),
                    MCI_MSF_FRAME(value));
      return buf;
    case TimeFormat::Tmsf:
      std::snprintf(buf, sizeof buf, "%02u:%02u:%02u:%02u", MCI_TMSF_TRACK(value), MCI_TMSF_MINUTE(value),
                    MCI_TMSF_SECOND(value), MCI_TMSF_FRAME(value));
      return buf;
  }
  return {};
}

}  // namespace rd::mci
