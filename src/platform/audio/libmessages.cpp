/*
 * Keeps the latest warning or error of each library until an error text takes it, and echoes
 * messages to standard error when asked. One mutex guards the map, so reports and takers may be on
 * different threads.
 */
#include "platform/audio/libmessages.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace rd::libmsg {
namespace {

std::mutex mutex;
std::map<std::string, std::string, std::less<>> last;

// Atomic because showAll() sets it without taking the mutex.
std::atomic<bool> verbose{false};

std::string trimmed(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ' || text[end - 1] == '\t'))
    --end;
  std::string out(text.substr(0, end));
  // Some libcdio messages span lines; one line reads better in an error text.
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out;
}

}  // namespace

void report(std::string_view library, Level level, std::string_view text) {
  std::string line = trimmed(text);
  // A blank message must not replace a useful one kept earlier.
  if (line.empty()) return;
  std::lock_guard lock(mutex);
  if (level >= Level::Warning) {
    auto it = last.find(library);
    if (it == last.end())
      last.emplace(std::string(library), line);
    else
      it->second = line;
  }
  if (verbose) std::fprintf(stderr, "rondisk: %.*s: %s\n", static_cast<int>(library.size()), library.data(), line.c_str());
}

void showAll(bool shown) { verbose = shown; }

std::string takeLast(std::string_view library) {
  std::lock_guard lock(mutex);
  auto it = last.find(library);
  if (it == last.end()) return {};
  std::string text = std::move(it->second);
  // Erased once taken, so a later failure does not quote an old message.
  last.erase(it);
  return text;
}

std::string withLast(const std::string& text, std::string_view library) {
  // This takes the message too: "cannot open" becomes "cannot open (ALSA: busy)" once, then stays
  // plain.
  std::string said = takeLast(library);
  return said.empty() ? text : text + " (" + std::string(library) + ": " + said + ")";
}

}  // namespace rd::libmsg
