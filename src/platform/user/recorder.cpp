/*
 * Keeps one list that note fills through detail::add while recording; start empties it, stop moves
 * it out.
 */
#include "platform/user/recorder.h"

#include <utility>

namespace rd::user::recorder {
namespace {
std::vector<Entry> kept;
}

bool detail::on = false;

void detail::add(const Entry& entry) { kept.push_back(entry); }

void start() {
  kept.clear();
  detail::on = true;
}

std::vector<Entry> stop() {
  detail::on = false;
  return std::exchange(kept, {});
}

}  // namespace rd::user::recorder
