// The program's resource and command ids by name, as scenario files write them.
#pragma once

#include <optional>
#include <string>

namespace scenario {

std::optional<int> idByName(const std::string& name);  // also accepts decimal numbers
std::string nameOfControl(int id);                      // "IDC_PLAY", or the number

}  // namespace scenario
