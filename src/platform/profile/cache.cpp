#include "platform/profile/cache.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/base/filestamp.h"
#include "platform/base/regularfile.h"
#include "platform/profile/scan.h"

namespace fs = std::filesystem;

namespace rd::profile::cache {
namespace {

struct Entry {
  fs::path file;
  filestamp::Stamp stamp;
  Located located;
};

std::optional<Entry> last;
Located none;

int fail(int error, Located*& out) {
  last.reset();
  none = Located();
  out = &none;
  return error;
}

int locate(const fs::path& file, std::string_view section, Located& out) {
  int fd = files::openRegular(file);
  if (fd < 0) return errno;
  scan::Found found;
  int error = scan::section(fd, section, found);
  ::close(fd);
  if (error) return error;
  out = Located(std::string(section), std::move(found));
  return 0;
}

}  // namespace

Located::Located(std::string name, scan::Found&& from)
    : section(std::move(name)),
      found(from.found),
      offset(from.offset),
      length(from.length),
      size(from.size),
      endsWithBreak(from.endsWithBreak),
      newline(from.newline),
      doc(Document::parse(std::move(from.bytes), from.newline)) {}

int current(const fs::path& file, std::string_view section, Located*& out, bool* reread) {
  if (reread) *reread = true;
  filestamp::Stamp stamp;
  if (int error = filestamp::look(file, stamp)) return fail(error, out);
  // A stamp that was not settled when it was taken may hide a change made right after the
  // read: such a file is read again.
  if (last && last->file == file && last->stamp.settled() && filestamp::same(last->stamp, stamp) &&
      sameName(trimBlanks(last->located.section), trimBlanks(section))) {
    if (reread) *reread = false;
    out = &last->located;
    return 0;
  }
  last.reset();  // before the new read: the old section's memory goes first
  Located located;
  // The stamp is the one from before the read: a write meanwhile shows at the next call.
  if (int error = locate(file, section, located)) return fail(error, out);
  last.emplace(Entry{file, stamp, std::move(located)});
  out = &last->located;
  return 0;
}

void written(const fs::path& file) {
  filestamp::Stamp stamp;
  // A new section, or one removed (after which a later one of its name may come first):
  // found afresh at the next call.
  if (!last || last->file != file || !last->located.found || last->located.doc.bytes().empty() ||
      filestamp::look(file, stamp) != 0) {
    last.reset();
    return;
  }
  Located& at = last->located;
  std::uint64_t length = at.doc.bytes().size();
  at.size = at.size - at.length + length;
  at.length = length;
  // Taken after the write, so within its tick: the next call reads the file again, which
  // is what sees a program that changed it right after us without taking turns.
  last->stamp = stamp;
}

void forget() { last.reset(); }

std::size_t footprint() { return last ? last->located.doc.footprint() + last->located.section.capacity() : 0; }

}  // namespace rd::profile::cache
