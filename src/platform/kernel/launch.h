// Starting other programs: a new process each time, with the arguments as given (never
// through a shell), not waited for and not kept.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rd::launch {

// False when the program could not be started (not found, not executable).
bool start(const std::vector<std::string>& argv);

// The first program of the list that is installed (on PATH, or a path that exists).
std::string firstInstalled(const std::vector<std::string>& candidates);

// A helper program shipped beside ours (the help viewer): the one its variable names
// (RONDISK_HELPVIEWER's value), or when empty the file of that name next to the running
// executable.
std::filesystem::path companion(const std::string& variable, const char* fileName);

}  // namespace rd::launch
