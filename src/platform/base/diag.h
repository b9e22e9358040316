// One line on standard error for conditions the user should know about (no sound device,
// a registry file that does not parse), each said once per process.
#pragma once

#include <string>

namespace rd {
void warnOnce(const std::string& key, const std::string& message);
}
