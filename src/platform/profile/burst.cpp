#include "platform/profile/burst.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/diag.h"
#include "platform/base/filelock.h"
#include "platform/base/mainthread.h"
#include "platform/profile/cache.h"
#include "platform/profile/filestore.h"

namespace fs = std::filesystem;

namespace rd::profile::burst {
namespace {

std::vector<Edit> edits;  // not yet on the disk, all of `pendingFile`
fs::path pendingFile;

bool apply(Document& doc, const Edit& edit) {
  if (!edit.key) return doc.removeSection(edit.section);
  if (!edit.value) return doc.removeKey(edit.section, *edit.key);
  return doc.setValue(edit.section, *edit.key, *edit.value);
}

void flushLocked() {
  std::lock_guard lock(callMutex());
  flush();
}

void schedule() {
  static const bool atExit = std::atexit(flushLocked) == 0;
  (void)atExit;
  mainthread::post(flushLocked);
}

}  // namespace

std::mutex& callMutex() {
  static std::mutex mutex;
  return mutex;
}

int write(const fs::path& file, Edit edit) {
  if (!edits.empty() && pendingFile != file) flush();
  if (int error = store::refusal(file)) return error;
  Document* doc = nullptr;
  bool reread = false;
  int error = cache::current(file, doc, &reread);
  // A file we cannot read is not ours to overwrite.
  if (error && error != ENOENT) return error;
  // Another program changed the file under the burst: the burst goes on from what it holds.
  if (reread)
    for (const Edit& earlier : edits) apply(*doc, earlier);
  if (!apply(*doc, edit)) return 0;
  if (edits.empty()) {
    pendingFile = file;
    schedule();
  }
  edits.push_back(std::move(edit));
  return 0;
}

int flush() {
  if (edits.empty()) return 0;
  std::vector<Edit> burst = std::move(edits);
  edits.clear();
  int error = 0;
  try {
    FileLock turn;
    error = store::lockTurn(pendingFile, turn);
    Document* doc = nullptr;
    bool reread = false;
    if (!error) error = cache::current(pendingFile, doc, &reread);
    if (error == ENOENT) error = 0;
    if (!error && reread)
      for (const Edit& edit : burst) apply(*doc, edit);
    if (!error) error = store::replaceFile(pendingFile, doc->bytes());
    if (!error) cache::written(pendingFile);
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  if (error) {
    cache::forget();
    warnOnce("profile-write:" + pendingFile.string() + std::to_string(error),
             "cannot write " + pendingFile.string() + " (" + std::strerror(error) + "); its last changes are not kept");
  }
  return error;
}

}  // namespace rd::profile::burst
