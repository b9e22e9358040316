// The window layer's message recorder read as lines that a table of expected messages
// lists: "<way> <window> <message> <detail>", for instance "sent test WM_COMMAND ok
// BN_CLICKED". The way is sent, posted (taken from the queue), default (DefWindowProcA)
// or dialog-default (DefDlgProcA's own processing). Only the messages that make an order
// (input, focus, capture, notifications, the dialog keyboard's questions) are shown;
// painting, colours and text queries are left out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/winapi.h"

namespace rd::test {

class Recording {
 public:
  // Starts the recorder; `names` are the windows' names in the lines.
  explicit Recording(std::map<HWND, std::string> names);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Stops the recorder and gives its lines.
  std::vector<std::string> lines();

 private:
  std::map<HWND, std::string> names_;
  bool running_ = true;
};

// The middle of a window's client area, of a list box's line, of a combo box's closed box
// and of an entry of its dropped list.
POINT middleOf(HWND window);
POINT lineOf(HWND list, int line);
POINT boxOf(HWND combo);
POINT entryOf(HWND combo, int entry);

}  // namespace rd::test
