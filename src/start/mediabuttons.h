// The player's controls the media controls press and read, by the program's ids.
#pragma once

#include "screens/qt/mpris/mediacontrols.h"

namespace rd::start {

rd::qt::MediaButtons mediaButtons();

}  // namespace rd::start
