// The registry held in memory: one tree of keys under each predefined root. A key keeps
// its sub-keys and values in the order they were made, each name as first spelled.
#pragma once

#include "platform/api/types.h"
#include "platform/registry/names.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rd::registry {

struct Value {
  std::string name;  // empty for the key's default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

class Key {
 public:
  explicit Key(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  Key* child(std::string_view name) const;
  Key& addChild(std::string name);
  void removeChild(const Key& child);
  const std::vector<std::unique_ptr<Key>>& children() const { return children_; }

  Value* value(std::string_view name);
  const Value* value(std::string_view name) const;
  // Stores the value under the spelling it already has, or under `name` when new.
  void setValue(std::string_view name, DWORD type, std::vector<BYTE> data);
  void removeValue(std::string_view name);
  const std::vector<Value>& values() const { return values_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<Key>> children_;
  std::map<std::string, Key*> byName_;  // folded name -> child
  std::vector<Value> values_;
};

class Tree {
 public:
  Tree();

  Key& root(Root root) { return *roots_[static_cast<std::size_t>(root)]; }
  const Key& root(Root root) const { return *roots_[static_cast<std::size_t>(root)]; }

  Key* find(const KeyPath& path);
  // Creates what is missing of `path`; returns the key and how many names were new.
  Key& create(const KeyPath& path, std::size_t* created = nullptr);

  // The deepest existing key on `path` and how many of its names it covers.
  Key& deepest(const KeyPath& path, std::size_t* depth);

 private:
  std::unique_ptr<Key> roots_[std::size(kAllRoots)];
};

}  // namespace rd::registry
