// The one registry store of the process: the tree, the file behind it, the open handles
// and the denied keys. Every member function expects the caller to hold lock().
#pragma once

#include "platform/api/kernel.h"
#include "platform/base/filelock.h"
#include "platform/base/filestamp.h"
#include "platform/base/handles.h"
#include "platform/registry/names.h"
#include "platform/registry/tree.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <map>
#include <string>

namespace rd::registry::detail {

struct OpenKey {
  KeyPath path;  // as the opening call spelled it
  REGSAM access = 0;
};

class Store {
 public:
  static Store& instance();

  std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

  Tree& tree();
  const std::filesystem::path& file();
  const std::optional<std::string>& problem();
  HandleTable<OpenKey>& handles() { return handles_; }

  bool denied(const KeyPath& path) const { return denied_.count(foldedPath(path)) != 0; }
  void deny(const KeyPath& path);

  // Before any change: takes this process's turn at the file in `turn`, to be held until
  // after commit(), and reads the file again when it changed since it was read (another
  // writer, a hand edit) or could not be used, the tree replaced by what it holds. Then
  // ERROR_SUCCESS, or why the file takes no change now.
  LSTATUS beginChange(FileLock& turn);
  // Puts the tree on the disk; false (the caller undoes its change) when that failed.
  bool commit();

  // The path of `path` with the names as the keys spell them.
  std::string displayOf(const KeyPath& path);

  void reset();

 private:
  enum class FileState { Usable, Unparsable, Unreadable };

  void ensureLoaded();
  void read();
  void ensureStandingKeys();
  bool changedSinceRead();

  std::mutex mutex_;
  bool loaded_ = false;
  std::filesystem::path file_;
  FileState state_ = FileState::Usable;
  std::optional<std::string> problem_;
  filestamp::Stamp stamp_;  // the file as read or last written
  int stampError_ = 0;      // the errno of that look (ENOENT: there was no file)
  Tree tree_;
  std::map<std::string, KeyPath> denied_;  // by folded path
  HandleTable<OpenKey> handles_{HandleKind::Key};
};

}  // namespace rd::registry::detail
