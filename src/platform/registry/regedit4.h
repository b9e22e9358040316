// The registry file's text: REGEDIT4, a blank line, then one [ROOT\path] section per key
// with its values. Plain strings are written as "text"; every other value as dword: or
// hex(N): bytes, so that each type and byte comes back as it went in.
#pragma once

#include "platform/registry/tree.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace rd::registry {

std::string formatRegedit4(const Tree& tree);

struct ParseOutcome {
  bool ok = true;
  std::size_t badLine = 0;  // 1-based, when !ok
  std::string reason;
};

// Adds what `text` holds to `into`, up to the first line it cannot read.
ParseOutcome parseRegedit4(std::string_view text, Tree& into);

}  // namespace rd::registry
