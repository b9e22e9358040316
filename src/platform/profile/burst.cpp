#include "platform/profile/burst.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/diag.h"
#include "platform/base/filelock.h"
#include "platform/base/mainthread.h"
#include "platform/base/regularfile.h"
#include "platform/profile/cache.h"
#include "platform/profile/filestore.h"
#include "platform/profile/scan.h"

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

bool sameSection(const Edit& a, std::string_view section) { return sameName(trimBlanks(a.section), trimBlanks(section)); }

// Whether the burst removed the section: a later section of its name may stand first now.
bool removed(std::string_view section) {
  for (const Edit& e : edits)
    if (!e.key && sameSection(e, section)) return true;
  return false;
}

void flushLocked() {
  std::lock_guard lock(callMutex());
  flush();
}

// The reads right after a flush (the reload after CD Info) take what it wrote on its
// proof; once the thread looks for work again, the section is read afresh.
void expireLocked() {
  std::lock_guard lock(callMutex());
  cache::expireWritten();
}

bool exiting = false;  // the flush at exit posts nothing: no loop looks for work again

void flushAtExit() {
  std::lock_guard lock(callMutex());
  exiting = true;
  flush();
}

void schedule() {
  static const bool atExit = std::atexit(flushAtExit) == 0;
  (void)atExit;
  mainthread::post(flushLocked);
}

// The file as it is, with each section's bytes in place of what it held there (the bytes
// around them copied over from the file, never held) and new sections at its end. `parts`
// come from one look at the file, those found in file order.
int writeSpliced(int source, const std::vector<cache::Located*>& parts, int out) {
  const cache::Located& file = *parts.front();
  std::uint64_t pos = 0;
  bool wrote = false, lastIsBreak = true;
  auto copyTo = [&](std::uint64_t end) {
    if (end <= pos) return 0;
    wrote = true;
    // A section's header starts a line: what comes before it ends with a break.
    lastIsBreak = end < file.size || file.endsWithBreak;
    return store::copyRange(source, pos, end, out);
  };
  auto add = [&](const Document& doc) {
    if (doc.bytes().empty()) return 0;
    wrote = true;
    lastIsBreak = doc.bytes().back() == '\n';
    return store::writeAll(out, doc.bytes());
  };
  for (const cache::Located* at : parts) {
    if (!at->found) continue;
    if (int e = copyTo(at->offset)) return e;
    if (int e = add(at->doc)) return e;
    pos = at->offset + at->length;
  }
  if (source >= 0)
    if (int e = copyTo(file.size)) return e;
  for (const cache::Located* at : parts) {
    if (at->found || at->doc.bytes().empty()) continue;
    if (wrote && !lastIsBreak)
      if (int e = store::writeAll(out, file.newline)) return e;
    if (int e = add(at->doc)) return e;
  }
  return 0;
}

// The file open for the copy is the one the sections were found in, as far as its size
// tells (under the lock, only a program that takes no turns can change it in between).
bool sameFile(int fd, const cache::Located& at) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == at.size;
}

// The sections of the burst found in the file open at `fd`, in file order, each with its
// edits applied; the new ones at the end, in the order they were made.
int locateAll(int fd, const std::vector<Edit>& burst, std::vector<cache::Located>& sections) {
  std::vector<std::string> names;
  for (const Edit& e : burst) {
    bool known = false;
    for (const auto& n : names) known = known || sameSection(e, n);
    if (!known) names.push_back(e.section);
  }
  std::vector<scan::Found> found;
  if (fd >= 0)
    if (int error = scan::sections(fd, names, found)) return error;
  found.resize(names.size());
  sections.clear();
  for (std::size_t i = 0; i < names.size(); ++i) sections.emplace_back(names[i], std::move(found[i]));
  for (const Edit& e : burst)
    for (auto& s : sections)
      if (sameSection(e, s.section)) apply(s.doc, e);
  std::stable_sort(sections.begin(), sections.end(), [](const cache::Located& a, const cache::Located& b) {
    return a.found && (!b.found || a.offset < b.offset);
  });
  return 0;
}

}  // namespace

std::mutex& callMutex() {
  static std::mutex mutex;
  return mutex;
}

int write(const fs::path& file, Edit edit) {
  if (!edits.empty() && (pendingFile != file || removed(edit.section))) flush();
  if (int error = store::refusal(file)) return error;
  cache::Located* at = nullptr;
  bool reread = false;
  int error = cache::current(file, edit.section, at, &reread);
  // A file we cannot read is not ours to overwrite.
  if (error && error != ENOENT) return error;
  // Read now (another program changed the file, or the burst went on in another section):
  // the section holds what the burst did to it.
  if (reread)
    for (const Edit& earlier : edits)
      if (sameSection(earlier, edit.section)) apply(at->doc, earlier);
  if (!apply(at->doc, edit)) return 0;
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
  bool oneSection = true;
  for (const Edit& e : burst) oneSection = oneSection && sameSection(e, burst.front().section);
  int error = 0;
  try {
    FileLock turn;
    error = store::lockTurn(pendingFile, turn);
    int source = -1;
    struct Closer {
      int& fd;
      ~Closer() {
        if (fd >= 0) ::close(fd);
      }
    } closer{source};
    // One section, kept as the file still is: what the burst made of it is at hand.
    // Otherwise each section of the burst is found in the file as it is now.
    cache::Located* kept = nullptr;
    bool reread = true;
    if (!error && oneSection) {
      error = cache::current(pendingFile, burst.front().section, kept, &reread);
      if (error == ENOENT) error = 0;
    }
    std::vector<cache::Located> sections;
    std::vector<cache::Located*> parts;
    for (int attempt = 0; !error; ++attempt) {
      source = files::openRegular(pendingFile);
      if (source < 0 && errno != ENOENT) {
        error = errno;
        break;
      }
      parts.clear();
      if (!reread && source >= 0 && sameFile(source, *kept)) {
        parts.push_back(kept);
        break;
      }
      reread = true;
      error = locateAll(source, burst, sections);
      for (auto& s : sections) parts.push_back(&s);
      if (error || source < 0 || sameFile(source, sections.front())) break;
      ::close(source);
      source = -1;
      if (attempt == 3) error = EAGAIN;
    }
    struct stat placed {};
    if (!error)
      error = store::replaceFile(pendingFile, [&](int out) { return writeSpliced(source, parts, out); }, &placed);
    if (!error && !reread) {
      cache::written(pendingFile, placed);
      if (!exiting) mainthread::post(expireLocked);
    }
    if (reread) cache::forget();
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
