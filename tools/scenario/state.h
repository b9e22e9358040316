// The state keys of a transcript, in the order `show` prints them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/api/types.h"

class CPlayerDlg;
namespace rd::mci {
class SimDrive;
}

namespace scenario {

struct Context {
  bool running = false;
  HWND player = nullptr;
  const CPlayerDlg* dialog = nullptr;
  rd::mci::SimDrive* drive = nullptr;  // null: no cdaudio device
};

using State = std::vector<std::pair<std::string, std::string>>;

State collect(const Context& context);
// The value of KEY now; keys of things that do not exist give their "absent" value.
std::string valueOf(const State& state, const std::string& key);
// After the program ended: the player's keys as they were when its window went, the
// rest (registry, catalogue, drive) as they are now.
State mergeSnapshot(const State& live, const State& snapshot);
// What the empty text prints as.
std::string printable(const std::string& value);

}  // namespace scenario
