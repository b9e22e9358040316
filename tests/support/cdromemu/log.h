// What the drives were asked, one line per request, appended to the file CDROMEMU_LOG
// named at the start: "<device> <request> [name=value ...]". The tests read it.
#pragma once

#include <string>

namespace cdromemu {

class Drive;
void log(const Drive& drive, const std::string& line);

}  // namespace cdromemu
