#include "platform/profile/cache.h"

#include <optional>
#include <string>

#include "platform/base/filestamp.h"
#include "platform/profile/filestore.h"

namespace fs = std::filesystem;

namespace rd::profile::cache {
namespace {

// Room for the edits of a write without moving the whole file in memory.
constexpr std::size_t kEditSlack = 64 * 1024;

struct Entry {
  fs::path file;
  filestamp::Stamp stamp;
  Document doc;
};

std::optional<Entry> last;
Document empty;

}  // namespace

int current(const fs::path& file, Document*& doc, bool* reread) {
  if (reread) *reread = true;
  filestamp::Stamp stamp;
  if (int error = filestamp::look(file, stamp)) {
    last.reset();
    empty = Document();
    doc = &empty;
    return error;
  }
  // A stamp that was not settled when it was taken may hide a change made right after the
  // read: such a file is read again.
  if (last && last->file == file && last->stamp.settled() && filestamp::same(last->stamp, stamp)) {
    if (reread) *reread = false;
    doc = &last->doc;
    return 0;
  }
  last.reset();  // before the new read: the old file's memory goes first
  std::string bytes;
  // The stamp is the one from before the read: a write meanwhile shows at the next call.
  if (int error = store::readFile(file, bytes, kEditSlack)) {
    empty = Document();
    doc = &empty;
    return error;
  }
  last.emplace(Entry{file, stamp, Document::parse(std::move(bytes))});
  doc = &last->doc;
  return 0;
}

void written(const fs::path& file) {
  filestamp::Stamp stamp;
  if (!last || last->file != file || filestamp::look(file, stamp) != 0) {
    last.reset();
    return;
  }
  // Taken after the write, so within its tick: the next call reads the file again, which
  // is what sees a program that changed it right after us without taking turns.
  last->stamp = stamp;
}

void forget() { last.reset(); }

}  // namespace rd::profile::cache
