// The whole program in a child process of its own (its instance marker lives as long as
// its process), on a screen that runs the test's steps whenever the player waits for
// input, with a simulated drive holding a disc of 12 tracks.
#pragma once

#include <functional>
#include <vector>

#include "app/PlayerDlg.h"

// `before` runs before the program starts, `after` once it has ended; the steps each run
// at one wait, with the player object at hand. When the steps are done the next wait
// ends the program (WM_QUIT). The case passes when the child saw no failure.
void runPlayer(std::function<void()> before, std::vector<std::function<void(CPlayerDlg&)>> steps,
               std::function<void()> after = [] {});

// Dispatches what the queue holds now.
void pump();
