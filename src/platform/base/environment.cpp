/*
 * Keeps two things under one mutex: the installed Environment, filled from the process on first
 * use, and a record of the variables overridden for this process alone. The record pairs the value
 * found with the one set, so that started programs can be given the former.
 */
#include "platform/base/environment.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

extern char** environ;

namespace rd {
namespace {

std::mutex mutex;
std::optional<Environment> installed;

// What setForThisProcess put in place, and what was there before it.
struct Own {
  std::optional<std::string> found;
  std::string ours;
};
std::map<std::string, Own, std::less<>> own;

std::optional<std::string> current(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Under the mutex. A value that is not ours any more (someone set it since) counts as found.
std::optional<std::string> foundLocked(const char* name) {
  std::optional<std::string> now = current(name);
  auto it = own.find(name);
  // Found "a", set to "b": while the process still has "b" this gives "a"; once something else
  // makes it "c", it gives "c".
  return it != own.end() && now == it->second.ours ? it->second.found : now;
}

}  // namespace

Environment readEnvironment() {
  Environment e;
  for (const Variable& v : variables())
    if (const char* value = std::getenv(v.name); value && v.field) e.*v.field = value;
  return e;
}

const Environment& environment() {
  std::lock_guard lock(mutex);
  if (!installed) installed = readEnvironment();
  return *installed;
}

void setEnvironment(Environment environment) {
  std::lock_guard lock(mutex);
  installed = std::move(environment);
}

void setVariable(std::string Environment::*field, const std::string& value) {
  Environment e = environment();
  e.*field = value;
  setEnvironment(std::move(e));
  for (const Variable& v : variables()) {
    if (v.field != field) continue;
    if (value.empty())
      unsetenv(v.name);
    else
      setenv(v.name, value.c_str(), 1);
  }
}

std::optional<std::string> foundValue(const char* name) {
  std::lock_guard lock(mutex);
  return foundLocked(name);
}

void setForThisProcess(const char* name, const std::string& value) {
  std::lock_guard lock(mutex);
  // Goes through foundLocked before setenv, so a second call for the same name keeps the value
  // first found, not our earlier one.
  own[name] = Own{foundLocked(name), value};
  setenv(name, value.c_str(), 1);
}

std::vector<std::string> environmentForPrograms() {
  std::lock_guard lock(mutex);
  std::vector<std::string> out;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    std::string_view name = text.substr(0, text.find('='));
    auto it = own.find(name);
    // An entry without '=' is all name, and min keeps substr from throwing past its end. A
    // variable that still holds our value but was unset before is left out altogether.
    if (it == own.end() || text.substr(std::min(text.size(), name.size() + 1)) != it->second.ours)
      out.emplace_back(text);
    else if (it->second.found)
      out.push_back(std::string(name) + "=" + *it->second.found);
  }
  return out;
}

}  // namespace rd
