// What assistive technology reads for the controls whose own text tells a listener
// nothing (a picture, a letter, no text at all): a name and a description of what the
// control does, and a button that reads as pressed while something holds (Play while the
// disc plays). The process start gives them, since it knows the program's ids, as it gives
// the media controls their buttons; the program's texts stay as they are. No Qt types
// here, so that the start can include it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rd::qt {

struct AccessibleText {
  std::string window;  // the dialog template's name ("player")
  int id = 0;          // the control's id in it
  std::string name;
  std::string description;
};

struct AccessibleNames {
  std::vector<AccessibleText> texts;
  // The push button that reads as pressed while `pressed` says so.
  std::string pressedWindow;
  int pressedId = 0;
  std::function<bool()> pressed;
};

// Replaces what was given before; UI thread. Until then the controls read as Windows
// reads them, by their texts alone.
void setAccessibleNames(AccessibleNames names);

// For the accessible interfaces (accessible.cpp): what was given, for the control `id` of
// the window of that template name (null: nothing), and whether it reads as pressed now.
const AccessibleNames& givenAccessibleNames();
const AccessibleText* givenAccessibleText(const std::string& window, int id);
bool givenPressed(const std::string& window, int id);

}  // namespace rd::qt
