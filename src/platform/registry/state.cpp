/*
 * Holds the registry in memory and keeps it in step with its file. The first access loads it;
 * after that a change goes through beginChange(), an edit of the tree and commit(), with the
 * caller's FileLock held throughout. The stamp from the last read or write tells whether the file
 * has changed since, and the state decides whether changes are accepted at all.
 */
#include "platform/registry/state.h"

#include "platform/base/diag.h"
#include "platform/registry/file.h"
#include "platform/registry/regedit4.h"

#include <cstring>
#include <vector>

namespace rd::registry::detail {
namespace {
const KeyPath kSoftware{Root::LocalMachine, {"SOFTWARE"}};
}

Store& Store::instance() {
  static Store store;
  return store;
}

Tree& Store::tree() {
  ensureLoaded();
  return tree_;
}

const std::filesystem::path& Store::file() {
  ensureLoaded();
  return file_;
}

const std::optional<std::string>& Store::problem() {
  ensureLoaded();
  return problem_;
}

void Store::ensureLoaded() {
  if (loaded_) return;
  // Set before the read, so a failed load is not repeated at each access; beginChange() is what
  // tries again.
  loaded_ = true;
  file_ = registryFile();
  read();
}

void Store::read() {
  // Looked at before the read: a change meanwhile shows at the next beginChange().
  stampError_ = filestamp::look(file_, stamp_);
  std::string text, error;
  ReadStatus status = readFile(file_, text, error);
  if (status == ReadStatus::Failed) {
    // Nothing could be read, so nothing may be written over it either.
    state_ = FileState::Unreadable;
    problem_ = file_.string() + ": " + error;
    warnOnce("registry:" + *problem_, "the registry file " + *problem_ + "; registry changes are refused");
    // The tree is not replaced on this path, so keys from an earlier read stay visible.
    ensureStandingKeys();
    return;
  }
  Tree fresh;
  // A missing file counts as an empty, usable registry, and the first commit creates it. After a
  // parse error the tree still holds what came before the bad line.
  ParseOutcome outcome = status == ReadStatus::Ok ? parseRegedit4(text, fresh) : ParseOutcome{};
  tree_ = std::move(fresh);
  if (outcome.ok) {
    state_ = FileState::Usable;
    problem_.reset();
  } else {
    state_ = FileState::Unparsable;
    problem_ = file_.string() + ":" + std::to_string(outcome.badLine) + ": " + outcome.reason;
    warnOnce("registry:" + *problem_,
             "the registry file " + *problem_ + "; it is left as it is and registry changes are refused");
  }
  ensureStandingKeys();
}

// HKLM\SOFTWARE is always there, and so is every key said to be denied.
void Store::ensureStandingKeys() {
  tree_.create(kSoftware);
  // Needed after each read, since the parsed tree replaces the old one and the file may lack these
  // keys.
  for (const auto& [folded, path] : denied_) tree_.create(path);
}

void Store::deny(const KeyPath& path) {
  ensureLoaded();
  // Recorded before the lookup, so that a key the file already holds is also put back if a later
  // read no longer finds it.
  denied_.emplace(foldedPath(path), path);
  if (tree_.find(path)) return;
  tree_.create(path);
  // The key stays in memory even when the file takes no change: the user sees it there.
  FileLock turn;
  if (state_ != FileState::Usable || beginChange(turn) != ERROR_SUCCESS) return;
  tree_.create(path);
  commit();
}

// A stamp not yet settled when it was taken may hide a change right after it.
bool Store::changedSinceRead() {
  filestamp::Stamp now;
  int error = filestamp::look(file_, now);
  // A file that appeared or vanished since the last look gives a different error and counts as
  // changed; the same error twice does not.
  if (error != stampError_) return true;
  return !error && (!stamp_.settled() || !filestamp::same(stamp_, now));
}

// The turn comes before the stamp check, so no other writer that takes turns can get in between
// the check and the commit. References into the tree from before this call may be stale after it.
LSTATUS Store::beginChange(FileLock& turn) {
  ensureLoaded();
  if (int error = lockTurn(file_, turn)) {
    std::string reason = std::strerror(error);
    warnOnce("registry-lock:" + file_.string() + reason,
             "cannot write the registry file " + file_.string() + " (" + reason + "); registry changes are refused");
    return ERROR_ACCESS_DENIED;
  }
  // An unusable file is read again at each attempt, so once it is repaired changes work without a
  // restart.
  if (state_ != FileState::Usable || changedSinceRead()) read();
  switch (state_) {
    case FileState::Usable: return ERROR_SUCCESS;
    case FileState::Unparsable: return ERROR_BADDB;
    case FileState::Unreadable: return ERROR_ACCESS_DENIED;
  }
  return ERROR_BADDB;
}

bool Store::commit() {
  std::string error;
  try {
    if (replaceFile(file_, formatRegedit4(tree_), error)) {
      // Without a new stamp the store's own write would look like someone else's change and force
      // a read.
      stampError_ = filestamp::look(file_, stamp_);
      return true;
    }
  } catch (...) {
    // An exception becomes an ordinary failure, so that callers reach their undo.
    error = "out of memory";
  }
  warnOnce("registry-write:" + file_.string() + error,
           "cannot write the registry file " + file_.string() + " (" + error + "); the change is not kept");
  return false;
}

std::string Store::displayOf(const KeyPath& path) {
  std::string out(shortName(path.root));
  const Key* key = &tree().root(path.root);
  for (const auto& name : path.names) {
    // Existing keys show their stored letter case, and from the first missing one on the names
    // stand as given: software\new becomes HKLM\SOFTWARE\new when only SOFTWARE exists.
    key = key ? key->child(name) : nullptr;
    out += "\\" + (key ? key->name() : name);
  }
  return out;
}

void Store::reset() {
  std::vector<std::uintptr_t> open;
  // The values are collected first, so that no handle is removed while forEach() is walking them.
  handles_.forEach([&](std::uintptr_t value, const OpenKey&) { open.push_back(value); });
  for (auto value : open) handles_.remove(reinterpret_cast<HKEY>(value));
  tree_ = Tree();
  denied_.clear();
  problem_.reset();
  state_ = FileState::Usable;
  loaded_ = false;
}

}  // namespace rd::registry::detail
