/*
 * Carries one registry write over to the desktop's MIME defaults. valueWritten() lets a single
 * key's default value through and compares its text with the command built from the module path; a
 * match runs becomeDefault(), anything else giveBack(). Both read the list, edit it as text and
 * replace it, with a second file holding what was displaced. The handler now named in the list
 * serves as the state, so repeating the same write changes nothing.
 */
#include "platform/registry/association.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/base/diag.h"
#include "platform/base/regularfile.h"
#include "platform/kernel/module.h"
#include "platform/kernel/paths.h"
#include "platform/registry/file.h"
#include "platform/registry/mimeapps.h"

namespace rd::registry::association {
namespace {

bool isPlayCommand(const KeyPath& key, const std::string& name) {
  static const char* const kNames[] = {"AudioCD", "Shell", "Play", "Command"};
  if (key.root != Root::ClassesRoot || key.names.size() != 4 || !name.empty()) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (!equalNoCase(key.names[i], kNames[i])) return false;
  return true;
}

// The command the program writes for itself: its own path, .EXE, and %1.
std::string ownCommand() {
  std::string path = rd::module::path();
  std::size_t slash = path.rfind('\\');
  std::size_t dot = path.rfind('.');
  // A dot counts only after the last backslash: C:\RD\PLAY.EXE is cut to C:\RD\PLAY, while
  // C:\RD.1\PLAY keeps its whole path.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + ".EXE %1";
}

// Registry data may come with or without its closing NUL, so the text ends at the first NUL or at
// the end of the data. Other types give "", which cannot equal the own command and so leads to
// giveBack().
std::string textOf(DWORD type, const std::vector<BYTE>& data) {
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  const void* zero = std::memchr(data.data(), 0, data.size());
  std::size_t n = zero ? static_cast<std::size_t>(static_cast<const BYTE*>(zero) - data.data()) : data.size();
  return std::string(reinterpret_cast<const char*>(data.data()), n);
}

// The desktop's own files: anyone's program may have put anything there (a FIFO, a link to
// /dev/zero), so only a regular file of a sensible size is read.
constexpr std::uint64_t kMaxDesktopFileBytes = 4 << 20;

// A missing file is a success with `exists` false. Any other error returns false, and the callers
// then stop before they write anything.
bool read(const std::filesystem::path& path, std::string& text, bool& exists) {
  int error = rd::files::readRegular(path, text, kMaxDesktopFileBytes);
  exists = error == 0;
  if (error == 0 || error == ENOENT || error == ENOTDIR) return true;
  warnOnce("mimeapps:" + path.string(), "cannot read " + path.string() + " (" + rd::files::describe(error) +
                                            "); the desktop's CD player is left as it is");
  return false;
}

bool write(const std::filesystem::path& path, const std::string& text) {
  std::string error;
  if (replaceFile(path, text, error)) return true;
  warnOnce("mimeapps-write:" + path.string(),
           "cannot write " + path.string() + " (" + error + "); the desktop's CD player is left as it is");
  return false;
}

void becomeDefault() {
  std::string text;
  bool exists = false;
  if (!read(mimeappsFile(), text, exists)) return;
  // Going on here would record the program's own line as the one replaced and overwrite the real
  // record.
  if (mimeapps::defaultHandler(text, kType) == std::string(kDesktopId)) return;
  mimeapps::Replaced replaced;
  replaced.createdFile = !exists;
  std::string changed = mimeapps::setDefault(text, kType, kDesktopId, replaced);
  // What is given back is kept first: a handler is never lost to a failed write.
  if (!write(keptHandlerFile(), mimeapps::formatReplaced(replaced))) return;
  write(mimeappsFile(), changed);
}

void giveBack() {
  std::string text;
  bool exists = false;
  if (!read(mimeappsFile(), text, exists) || !exists) return;
  // Another handler has been chosen since, and that choice stands.
  if (mimeapps::defaultHandler(text, kType) != std::string(kDesktopId)) return;
  std::string keptText;
  bool kept = false;
  if (!read(keptHandlerFile(), keptText, kept)) return;
  // Without a record the defaults apply: the line is taken out, and the file stays even if that
  // empties it, as `createdFile` is false.
  mimeapps::Replaced replaced = kept ? mimeapps::parseReplaced(keptText) : mimeapps::Replaced{};
  std::string restored = mimeapps::restore(text, kType, replaced);
  if (restored.empty() && replaced.createdFile) {
    if (::unlink(mimeappsFile().c_str()) != 0) return;
  } else if (!write(mimeappsFile(), restored)) {
    return;
  }
  // The record goes only after the list is restored, so a failed write above leaves it for another
  // try. A failure to remove it is ignored: the next becomeDefault() replaces it whole.
  std::error_code ec;
  std::filesystem::remove(keptHandlerFile(), ec);
}

}  // namespace

std::filesystem::path mimeappsFile() { return rd::paths::configDir().parent_path() / "mimeapps.list"; }

std::filesystem::path keptHandlerFile() { return rd::paths::configDir() / "audio-cd-handler"; }

void valueWritten(const KeyPath& key, const std::string& name, DWORD type, const std::vector<BYTE>& data) {
  if (!isPlayCommand(key, name)) return;
  std::string command = textOf(type, data);
  if (strcasecmp(command.c_str(), ownCommand().c_str()) == 0) {
    becomeDefault();
  } else {
    giveBack();
  }
}

}  // namespace rd::registry::association
