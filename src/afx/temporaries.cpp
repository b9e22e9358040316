/*
 * Lists the live temporary maps, which enter and leave by their constructor and destructor, and
 * empties them together only when no HandlerScope is open.
 */
#include "afx/temporaries.h"

#include <algorithm>
#include <vector>

namespace afx {
namespace {

std::vector<TemporaryMapBase*>& maps() {
  // Built at first use, so a map constructed during static initialization can already register.
  static std::vector<TemporaryMapBase*> all;
  return all;
}

int handlersRunning = 0;

}  // namespace

TemporaryMapBase::TemporaryMapBase() { maps().push_back(this); }

TemporaryMapBase::~TemporaryMapBase() {
  auto& all = maps();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

HandlerScope::HandlerScope() { ++handlersRunning; }
HandlerScope::~HandlerScope() { --handlersRunning; }

void freeTemporaries() {
  if (handlersRunning > 0) return;
  for (TemporaryMapBase* map : maps()) map->clear();
}

}  // namespace afx
