// The end of the desktop session (logout) or of the terminal (Ctrl+C, a hang-up): SIGTERM,
// SIGINT and SIGHUP end the program as its close box does, so that no drive goes on
// playing and no tray icon stays behind. The handler only writes to a pipe; a thread of
// ours reads it and hands the end to the UI thread. A UI thread that does not take it
// within seconds (stuck in a call at the start) no longer holds the process: the signal
// then ends it as if it had not been caught.
#pragma once

namespace rd::session {

// Catches the three signals until release; what they did before comes back then. A signal
// ignored when the program started (nohup ignores SIGHUP) stays ignored.
void catchEndSignals();
void releaseEndSignals();

// What a caught signal does, on the UI thread. With only the main window's loop running,
// its close box is used (WM_SYSCOMMAND, SC_CLOSE); while a dialog, a message box or a
// menu runs over it, or before that loop runs (start-up), WM_QUIT ends every loop.
void endRequested();

}  // namespace rd::session
