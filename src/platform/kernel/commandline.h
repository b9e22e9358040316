// The Windows-style command line the program gets, from the Linux arguments: a Linux
// path becomes its Windows form (Z:\...), other text passes as it is; arguments are
// joined by blanks, one holding blanks is put in quotes.
#pragma once

#include <string>
#include <vector>

namespace rd::paths {

std::string windowsCommandLine(const std::vector<std::string>& args);

}  // namespace rd::paths
