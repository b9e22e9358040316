// The program's module: its Windows-form path and its resources.
#pragma once

#include <string>

#include "platform/api/extensions.h"

namespace rd::module {

const RDRESOURCE* find(LPCSTR type, UINT id);
std::string path();  // Windows form; empty before registration

}  // namespace rd::module
