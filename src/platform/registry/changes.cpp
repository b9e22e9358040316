/*
 * Both changes run in one order: beginChange() takes the file's turn, the tree is edited in
 * memory, commit() writes it out, and a failed commit undoes the edit so that memory does not run
 * ahead of the file. beginChange() may replace the tree, so keys are looked up after it. `turn`
 * lives until the return and covers the whole sequence.
 */
#include "platform/registry/changes.h"

#include <optional>

namespace rd::registry::detail {

LSTATUS createKeys(Store& store, const KeyPath& path, std::vector<std::string>* created) {
  std::size_t depth = 0;
  store.tree().deepest(path, &depth);
  // Keys that all exist need neither the turn nor a usable file.
  if (depth == path.names.size()) return ERROR_SUCCESS;
  FileLock turn;
  if (LSTATUS status = store.beginChange(turn); status != ERROR_SUCCESS) return status;

  // The tree may have been read again; look once more.
  Key& parent = store.tree().deepest(path, &depth);
  if (depth == path.names.size()) return ERROR_SUCCESS;
  KeyPath parentPath{path.root, {path.names.begin(), path.names.begin() + static_cast<std::ptrdiff_t>(depth)}};
  if (store.denied(parentPath)) return ERROR_ACCESS_DENIED;

  // With SOFTWARE present and SOFTWARE\A\B asked for, depth is 1: A is added here and B in the
  // loop. Removing A undoes both.
  Key& first = parent.addChild(path.names[depth]);
  try {
    Key* key = &first;
    for (std::size_t i = depth + 1; i < path.names.size(); ++i) key = &key->addChild(path.names[i]);
  } catch (...) {
    parent.removeChild(first);
    throw;
  }
  if (!store.commit()) {
    parent.removeChild(first);
    return ERROR_ACCESS_DENIED;
  }
  if (created) {
    std::string prefix = store.displayOf(parentPath);
    for (std::size_t i = depth; i < path.names.size(); ++i) {
      prefix += "\\" + path.names[i];
      created->push_back(prefix);
    }
  }
  return ERROR_SUCCESS;
}

LSTATUS writeValue(Store& store, const KeyPath& keyPath, std::string_view name, DWORD type, std::vector<BYTE> data) {
  FileLock turn;
  if (LSTATUS status = store.beginChange(turn); status != ERROR_SUCCESS) return status;
  Key* key = store.tree().find(keyPath);
  if (!key) return ERROR_KEY_DELETED;

  std::optional<Value> before;
  // A copy, because setValue() changes the stored value and the undo needs the old one.
  if (const Value* old = key->value(name)) before = *old;
  key->setValue(name, type, std::move(data));
  if (!store.commit()) {
    if (before) {
      key->setValue(before->name, before->type, std::move(before->data));
    } else {
      key->removeValue(name);
    }
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

}  // namespace rd::registry::detail
