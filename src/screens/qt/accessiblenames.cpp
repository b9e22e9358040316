/*
 * Holds one process-wide AccessibleNames, which the setter replaces whole and the lookups search
 * by window name and control id.
 */
#include "screens/qt/accessiblenames.h"

namespace rd::qt {
namespace {

AccessibleNames& given() {
  static AccessibleNames names;
  return names;
}

}  // namespace

void setAccessibleNames(AccessibleNames names) { given() = std::move(names); }

const AccessibleNames& givenAccessibleNames() { return given(); }

// The result points into the stored vector, so it holds only until the next setAccessibleNames.
const AccessibleText* givenAccessibleText(const std::string& window, int id) {
  for (const AccessibleText& t : given().texts)
    if (t.id == id && t.window == window) return &t;
  return nullptr;
}

bool givenPressed(const std::string& window, int id) {
  const AccessibleNames& n = given();
  return n.pressed && id == n.pressedId && window == n.pressedWindow && n.pressed();
}

}  // namespace rd::qt
