// The Windows-style command line the program gets, from the Linux arguments: a Linux
// path becomes its Windows form (Z:\...), other text passes as it is; arguments are
// joined by blanks, each quoted so that a Windows program splits the line back into them.
#pragma once

#include <string>
#include <vector>

namespace rd::paths {

std::string windowsCommandLine(const std::vector<std::string>& args);

}  // namespace rd::paths
