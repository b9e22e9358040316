// The objects FromHandle makes up for handles nobody bound (windows, device contexts,
// menus): one per handle, kept until a message loop of the library is next idle with no
// window procedure of the library running, so that a handler may hold one until it
// returns, across any number of other FromHandle calls and nested modal loops.
#pragma once

#include <map>
#include <memory>

namespace afx {

class TemporaryMapBase {
 public:
  TemporaryMapBase(const TemporaryMapBase&) = delete;
  TemporaryMapBase& operator=(const TemporaryMapBase&) = delete;
  virtual void clear() = 0;

 protected:
  TemporaryMapBase();
  virtual ~TemporaryMapBase();
};

template <class Handle, class Object>
class TemporaryMap final : public TemporaryMapBase {
 public:
  // The object standing for `handle`, made by `make` the first time it is asked for.
  template <class Make>
  Object* get(Handle handle, Make make) {
    auto& slot = objects_[handle];
    if (!slot) slot = make();
    return slot.get();
  }
  void clear() override { objects_.clear(); }

 private:
  std::map<Handle, std::unique_ptr<Object>> objects_;
};

// Held while a window procedure of the library runs: its temporaries stay.
class HandlerScope {
 public:
  HandlerScope();
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

// A message loop's idle point: frees every temporary unless a handler is running.
void freeTemporaries();

}  // namespace afx
