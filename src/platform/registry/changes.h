// The two changes the registry knows, each kept only when the file took it: new keys and
// value writes. Callers hold the store's lock.
#pragma once

#include "platform/registry/state.h"

#include <string>
#include <string_view>
#include <vector>

namespace rd::registry::detail {

// Creates the missing keys of `path`; `created` gets the path of each new key, top down.
LSTATUS createKeys(Store& store, const KeyPath& path, std::vector<std::string>* created);

LSTATUS writeValue(Store& store, const KeyPath& key, std::string_view name, DWORD type, std::vector<BYTE> data);

}  // namespace rd::registry::detail
