// The registry file on disk: where it is, reading it, and replacing it whole so that a
// crash at any moment leaves either the old file or the new one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/filelock.h"

namespace rd::registry {

// RONDISK_REGISTRY, else registry.reg in the configuration directory.
std::filesystem::path registryFile();

enum class ReadStatus { Ok, Missing, Failed };
ReadStatus readFile(const std::filesystem::path& path, std::string& text, std::string& error);

// This process's turn at the file among all that write it (a link followed): 0, or the
// errno that stops it. A read, the change and replaceFile() in one turn lose no other
// writer's change.
int lockTurn(const std::filesystem::path& path, FileLock& lock);

// Writes `text` to a temporary file beside `path`, flushes it to the disk and renames it
// over `path`. A file the user may not write is left alone, as is a directory.
bool replaceFile(const std::filesystem::path& path, std::string_view text, std::string& error);

}  // namespace rd::registry
