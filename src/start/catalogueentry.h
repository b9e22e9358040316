// What the media controls show of a disc, as the program's catalogue holds it.
#pragma once

#include <string>

#include "screens/qt/mpris/mediacontrols.h"

namespace rd::start {

// The disc's entry as CD Info files it: cdplayer.ini in the Windows directory, the section
// named by the disc id, its title and artist. The caller's last error is kept.
rd::qt::DiscEntry catalogueEntry(const std::string& identity);

}  // namespace rd::start
