// RONDISK_SCREENSHOT=FILE: after RONDISK_SCREENSHOT_DELAY milliseconds (3000 unless set)
// the program's windows are saved as a PNG picture and the program is told to quit
// (WM_QUIT), for runs without a display (scripts/run under Xvfb).
#pragma once

namespace rd::qt {
void startScreenshotTimer();
}
