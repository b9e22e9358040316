// The time formats of the cdaudio device and the packed values they use. MSF counts
// from the start of the disc (lead-in included); TMSF counts from the start of a track.
#pragma once

#include <optional>
#include <string>

#include "platform/api/mci.h"
#include "platform/mci/drive.h"

namespace rd::mci {

enum class TimeFormat { Milliseconds, Msf, Tmsf };

std::optional<TimeFormat> timeFormatFromMci(DWORD value);
DWORD timeFormatToMci(TimeFormat format);
// "milliseconds", "msf", "tmsf"
const char* timeFormatName(TimeFormat format);

struct Msf {
  unsigned minutes = 0;
  unsigned seconds = 0;
  unsigned frames = 0;
};
Msf framesToMsf(Frame frames);
constexpr Frame msfToFrames(unsigned m, unsigned s, unsigned f) {
  return m * kFramesPerMinute + s * kFramesPerSecond + f;
}
DWORD packMsf(Frame frames);
DWORD packTmsf(int track, Frame offset);

// A disc address as the device answers it in `format`.
DWORD encodePosition(TimeFormat format, Frame frame, const TableOfContents& toc);
// A duration: milliseconds, else MSF (a length asked in TMSF comes back in MSF).
DWORD encodeLength(TimeFormat format, Frame frames);
// An address given by a caller; nullopt when a field is out of its range or the track
// does not exist. The frame may still lie past the disc: the caller checks the range.
std::optional<Frame> decodePosition(TimeFormat format, DWORD value, const TableOfContents& toc);

// Event-line text: MSF "m:ss:ff", TMSF "t:mm:ss:ff", milliseconds in decimal.
std::string formatMsf(DWORD msf);
std::string formatTmsf(DWORD tmsf);
std::string formatValue(TimeFormat format, DWORD value);
// Reply-string text, every field two digits as MCI writes them: "04:10:30", "03:00:00:00".
std::string replyValue(TimeFormat format, DWORD value);

// Milliseconds a run of frames lasts, rounded up.
constexpr std::int64_t framesToMillis(Frame frames) {
  return (static_cast<std::int64_t>(frames) * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

}  // namespace rd::mci
