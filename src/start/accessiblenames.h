// What assistive technology reads for the player's picture and letter buttons, its track
// list and its display: their names and what they do, by the program's ids.
#pragma once

#include "screens/qt/accessiblenames.h"

namespace rd::start {

rd::qt::AccessibleNames accessibleNames();

}  // namespace rd::start
