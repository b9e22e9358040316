// The demo disc, so that a machine without a CD drive plays something real: a CUE/BIN
// image of the synthesised songs, written on first use into the cache directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rd::mci::demo {

// The sheet as it is written: one BIN, one track per song.
std::string cueSheet();
std::uint64_t binBytes();

// `dir`/demo.cue, written with its demo.bin first when they are missing, incomplete or of
// another version. nullopt, with `error`, when they cannot be written.
std::optional<std::filesystem::path> ensureImage(const std::filesystem::path& dir, std::string& error);
// The same in rd::paths::cacheDir() ($XDG_CACHE_HOME/rondisk).
std::optional<std::filesystem::path> ensureImage(std::string& error);

}  // namespace rd::mci::demo
