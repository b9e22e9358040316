#include "platform/base/environment.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace rd {
namespace {

std::mutex mutex;
std::optional<Environment> installed;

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

}  // namespace rd
