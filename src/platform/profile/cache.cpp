#include "platform/profile/cache.h"

#include <unistd.h>

#include <algorithm>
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
  bool ours = false;  // what our replace wrote, not read: taken only on its proof
};

// Enough for the header line after the section (a disc's is 11 bytes).
constexpr std::uint64_t kNextHeader = 256;

// The file is still the one our replace put in place, and holds the section as we wrote it:
// after a line break, and followed by a header or the file's end.
bool proven(const Entry& kept) {
  const Located& at = kept.located;
  if (at.offset + at.length > at.size) return false;
  int fd = files::openRegular(kept.file);
  if (fd < 0) return false;
  struct stat st {};
  std::string back;
  std::uint64_t from = at.offset > 0 ? at.offset - 1 : 0;
  std::uint64_t end = at.offset + at.length;
  std::uint64_t to = std::min(at.size, end + kNextHeader);
  bool same = ::fstat(fd, &st) == 0 && st.st_dev == kept.stamp.device && st.st_ino == kept.stamp.inode &&
              static_cast<std::uint64_t>(st.st_size) == at.size && scan::readAt(fd, from, to - from, back) == 0 &&
              back.size() == to - from;
  ::close(fd);
  if (!same) return false;
  std::string_view bytes(back);
  return (at.offset == 0 || bytes.front() == '\n') && bytes.substr(at.offset - from, at.length) == at.doc.bytes() &&
         (end == at.size || scan::startsHeader(bytes.substr(end - from)));
}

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
  if (last && last->file == file && filestamp::same(last->stamp, stamp) &&
      sameName(trimBlanks(last->located.section), trimBlanks(section)) &&
      (last->ours ? proven(*last) : last->stamp.settled())) {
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

void written(const fs::path& file, const struct stat& placed) {
  filestamp::Stamp stamp;
  // A new section, or one removed (after which a later one of its name may come first), or
  // another file already in the place of ours: found afresh at the next call.
  if (!last || last->file != file || !last->located.found || last->located.doc.bytes().empty() ||
      filestamp::look(file, stamp) != 0 || stamp.device != placed.st_dev || stamp.inode != placed.st_ino) {
    last.reset();
    return;
  }
  Located& at = last->located;
  std::uint64_t length = at.doc.bytes().size();
  at.size = at.size - at.length + length;
  at.length = length;
  // Taken after the write, whose change time may lie in the same tick as a change another
  // program made right after us without taking turns: what we wrote, not what was read, so
  // no stamp alone vouches for it.
  last->stamp = stamp;
  last->ours = true;
}

void expireWritten() {
  if (!last || !last->ours) return;
  fs::path file = std::move(last->file);
  std::string section = std::move(last->located.section);
  last.reset();
  // Read now, while the thread has nothing else to do, rather than in the next OK's first
  // write; our replace's tick is long past by then at any size that makes the read slow.
  Located* ignored = nullptr;
  current(file, section, ignored);
}

void forget() { last.reset(); }

std::size_t footprint() { return last ? last->located.doc.footprint() + last->located.section.capacity() : 0; }

}  // namespace rd::profile::cache
