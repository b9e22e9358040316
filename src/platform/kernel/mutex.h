// What the process knows of the named mutexes it made: whether one it holds was new when
// it made it, that is, whether this is the first copy of its program. Names the desktop
// gives out once per session (a D-Bus bus name) follow it.
#pragma once

namespace rd::kernel {

bool holdsNewNamedMutex();

}  // namespace rd::kernel
