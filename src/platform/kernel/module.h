// The program's module: its Windows-form path and its resources.
#pragma once

#include <string>

#include "platform/api/extensions.h"

namespace rd::module {

const RDRESOURCE* find(LPCSTR type, UINT id);
// The resource of that type with the lowest id (the program's icon is its first icon
// group, as the shell shows it); null when there is none.
const RDRESOURCE* first(LPCSTR type);
std::string path();  // Windows form; empty before registration

}  // namespace rd::module
