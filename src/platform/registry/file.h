// The registry file on disk: where it is, reading it, and replacing it whole so that a
// crash at any moment leaves either the old file or the new one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rd::registry {

// RONDISK_REGISTRY, else registry.reg in the configuration directory.
std::filesystem::path registryFile();

enum class ReadStatus { Ok, Missing, Failed };
ReadStatus readFile(const std::filesystem::path& path, std::string& text, std::string& error);

// Writes `text` to a temporary file beside `path`, flushes it to the disk and renames it
// over `path`. A file the user may not write is left alone, as is a directory.
bool replaceFile(const std::filesystem::path& path, std::string_view text, std::string& error);

}  // namespace rd::registry
