// docs/design.md's table of layers against the declaration.
#pragma once

#include <filesystem>

#include "declaration.h"

namespace layers {

// Each row of the table under "## The layers" names one declared layer, in the declared
// order, and its folders (`platform/user`, as paths of src/; `src/` may lead).
void checkDesignTable(const Declaration& declaration, const std::filesystem::path& designFile, Problems& problems);

}  // namespace layers
