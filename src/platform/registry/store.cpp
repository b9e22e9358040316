/*
 * Offers the registry to the rest of the program by path text instead of by handle. Each function
 * parses its path first, if it has one, then takes the store's lock and holds it until its result
 * has been copied out. The lock is a plain mutex that the same thread cannot take twice, so these
 * functions must not call one another while holding it. Lookups read the tree directly, whereas
 * put() goes through the change functions.
 */
#include "platform/registry/store.h"

#include "platform/registry/changes.h"
#include "platform/registry/state.h"

#include <algorithm>

namespace rd::registry {
namespace {

using detail::Store;

// `key` points into the store's tree, so an entry may be used only while the lock is held.
struct Listed {
  std::vector<std::string> sortKey;  // folded names, root first
  std::string path;
  const Key* key;
};

// Adds the keys below `key` but not `key` itself, so the roots do not appear in the listing.
void collect(const Key& key, std::vector<std::string> sortKey, const std::string& path, std::vector<Listed>& out) {
  for (const auto& child : key.children()) {
    auto childSort = sortKey;
    childSort.push_back(fold(child->name()));
    std::string childPath = path + "\\" + child->name();
    out.push_back({childSort, childPath, child.get()});
    collect(*child, std::move(childSort), childPath, out);
  }
}

std::vector<Listed> listed(Tree& tree) {
  std::vector<Listed> out;
  for (Root r : kAllRoots) collect(tree.root(r), {fold(shortName(r))}, std::string(shortName(r)), out);
  // Compares name by name rather than as one string, which keeps a key's children right behind it:
  // A, A\Z, A B. As whole strings "a b" would sort before "a\z", because a blank is lower than a
  // backslash.
  std::sort(out.begin(), out.end(), [](const Listed& a, const Listed& b) { return a.sortKey < b.sortKey; });
  return out;
}

ValueEntry entry(const std::string& path, const Value& v) { return {path, v.name, v.type, v.data}; }

}  // namespace

std::vector<std::string> keys() {
  Store& store = Store::instance();
  auto lock = store.lock();
  std::vector<std::string> out;
  for (const auto& item : listed(store.tree())) out.push_back(item.path);
  return out;
}

std::vector<ValueEntry> values() {
  Store& store = Store::instance();
  auto lock = store.lock();
  std::vector<ValueEntry> out;
  for (const auto& item : listed(store.tree())) {
    // Sorts pointers, leaving the key's own order of values as it is. The default value has an
    // empty name and comes first.
    std::vector<const Value*> sorted;
    for (const Value& v : item.key->values()) sorted.push_back(&v);
    std::sort(sorted.begin(), sorted.end(), [](const Value* a, const Value* b) { return fold(a->name) < fold(b->name); });
    for (const Value* v : sorted) out.push_back(entry(item.path, *v));
  }
  return out;
}

bool keyExists(const std::string& path) {
  auto parsed = parseKeyPath(path);
  // A path that cannot be parsed is answered like a key that is not there.
  if (!parsed) return false;
  Store& store = Store::instance();
  auto lock = store.lock();
  return store.tree().find(*parsed) != nullptr;
}

std::optional<ValueEntry> findValue(const std::string& keyPath, const std::string& name) {
  auto parsed = parseKeyPath(keyPath);
  if (!parsed) return std::nullopt;
  Store& store = Store::instance();
  auto lock = store.lock();
  const Key* key = store.tree().find(*parsed);
  const Value* value = key ? key->value(name) : nullptr;
  if (!value) return std::nullopt;
  // Reports the path as the keys spell it, not as the caller typed it. The entry holds its own
  // copy of the data and stays valid after the lock is released.
  return entry(store.displayOf(*parsed), *value);
}

LSTATUS put(const std::string& keyPath, const std::string& name, DWORD type, std::vector<BYTE> data) {
  auto parsed = parseKeyPath(keyPath);
  if (!parsed || !validValueName(name)) return ERROR_INVALID_PARAMETER;
  Store& store = Store::instance();
  auto lock = store.lock();
  // Missing keys are created before the value is written, both under the same lock, so no other
  // thread can change the store between the two steps.
  if (LSTATUS status = detail::createKeys(store, *parsed, nullptr); status != ERROR_SUCCESS) return status;
  return detail::writeValue(store, *parsed, name, type, std::move(data));
}

void deny(const std::string& path) {
  auto parsed = parseKeyPath(path);
  // An invalid path is ignored without any report to the caller.
  if (!parsed) return;
  Store& store = Store::instance();
  auto lock = store.lock();
  store.deny(*parsed);
}

std::filesystem::path file() {
  Store& store = Store::instance();
  auto lock = store.lock();
  // Returned by value, since the store's own path may change once the lock is released.
  return store.file();
}

std::optional<std::string> fileProblem() {
  Store& store = Store::instance();
  auto lock = store.lock();
  return store.problem();
}

std::size_t openHandles() {
  Store& store = Store::instance();
  auto lock = store.lock();
  return store.handles().size();
}

void reset() {
  Store& store = Store::instance();
  auto lock = store.lock();
  store.reset();
}

}  // namespace rd::registry
