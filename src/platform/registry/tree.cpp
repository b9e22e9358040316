/*
 * Finds, creates and removes keys and values in the in-memory trees. Path operations start in
 * deepest(), which walks down while the names exist: find() accepts the result only if the whole
 * path was covered, and create() adds the rest below it. Sub-keys are matched through a map of
 * folded names, values by a linear scan without letter case.
 */
#include "platform/registry/tree.h"

#include <algorithm>

namespace rd::registry {

Key* Key::child(std::string_view name) const {
  auto it = byName_.find(fold(name));
  return it == byName_.end() ? nullptr : it->second;
}

Key& Key::addChild(std::string name) {
  // Folded before the name is moved into the new key. The caller must know that no child has this
  // name yet, as create() does.
  std::string folded = fold(name);
  auto& key = children_.emplace_back(std::make_unique<Key>(std::move(name)));
  byName_.emplace(std::move(folded), key.get());
  return *key;
}

void Key::removeChild(const Key& child) {
  // The map entry goes first, because the erase below destroys `child` and its name.
  byName_.erase(fold(child.name()));
  std::erase_if(children_, [&](const auto& k) { return k.get() == &child; });
}

Value* Key::value(std::string_view name) {
  auto it = std::find_if(values_.begin(), values_.end(), [&](const Value& v) { return equalNoCase(v.name, name); });
  return it == values_.end() ? nullptr : &*it;
}

const Value* Key::value(std::string_view name) const { return const_cast<Key*>(this)->value(name); }

void Key::setValue(std::string_view name, DWORD type, std::vector<BYTE> data) {
  if (Value* existing = value(name)) {
    existing->type = type;
    existing->data = std::move(data);
    return;
  }
  values_.push_back(Value{std::string(name), type, std::move(data)});
}

void Key::removeValue(std::string_view name) {
  std::erase_if(values_, [&](const Value& v) { return equalNoCase(v.name, name); });
}

Tree::Tree() {
  for (Root r : kAllRoots) roots_[static_cast<std::size_t>(r)] = std::make_unique<Key>(std::string(longName(r)));
}

Key& Tree::deepest(const KeyPath& path, std::size_t* depth) {
  Key* key = &root(path.root);
  std::size_t n = 0;
  for (; n < path.names.size(); ++n) {
    Key* next = key->child(path.names[n]);
    if (!next) break;
    key = next;
  }
  *depth = n;
  return *key;
}

Key* Tree::find(const KeyPath& path) {
  std::size_t depth = 0;
  Key& key = deepest(path, &depth);
  return depth == path.names.size() ? &key : nullptr;
}

Key& Tree::create(const KeyPath& path, std::size_t* created) {
  std::size_t depth = 0;
  Key* key = &deepest(path, &depth);
  // For A\B\C with only A present, depth is 1 and two names are new.
  if (created) *created = path.names.size() - depth;
  for (std::size_t i = depth; i < path.names.size(); ++i) key = &key->addChild(path.names[i]);
  return *key;
}

}  // namespace rd::registry
