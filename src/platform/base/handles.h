// Handle tables: each kind of handle gets its own number range, so a handle of one kind
// passed where another is expected, or a handle already released, finds nothing instead
// of another object. Numbers are never reused.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace rd {

enum class HandleKind : std::uintptr_t {
  Window = 1,
  Menu,
  Icon,
  Bitmap,
  Brush,
  Dc,
  Key,
  Mutex,
  Hook,
  Instance,
  Resource,
};

template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : base_(static_cast<std::uintptr_t>(kind) << 32) {}

  template <class H>
  H add(std::unique_ptr<T> object) {
    std::uintptr_t value = base_ | next_++;
    objects_.emplace(value, std::move(object));
    return reinterpret_cast<H>(value);
  }

  template <class H>
  T* find(H handle) const {
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == objects_.end() ? nullptr : it->second.get();
  }

  template <class H>
  std::unique_ptr<T> remove(H handle) {
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == objects_.end()) return nullptr;
    auto object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  // In creation order.
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (auto& [value, object] : objects_) fn(value, *object);
  }

  std::size_t size() const { return objects_.size(); }

 private:
  std::uintptr_t base_;
  std::uintptr_t next_ = 1;
  std::map<std::uintptr_t, std::unique_ptr<T>> objects_;
};

}  // namespace rd
