// The one place where the messages of the libraries under the drive and the sound (libcdio,
// cdparanoia, ALSA) arrive, instead of their own lines on standard error. They are kept for
// the error text of the operation that failed; with RONDISK_LIBLOG=1 the process start
// has every one of them shown on standard error too. Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace rd::libmsg {

enum class Level { Debug, Info, Warning, Error };

void report(std::string_view library, Level level, std::string_view text);

// Every message on standard error as it comes too, or none there (as at the start).
void showAll(bool shown);

// The last warning or error of `library` since the previous call, without trailing blanks;
// empty when there was none. Take it once before an operation to forget older ones.
std::string takeLast(std::string_view library);

// "text" or "text (last)" where the library said something: for an error line.
std::string withLast(const std::string& text, std::string_view library);

}  // namespace rd::libmsg
