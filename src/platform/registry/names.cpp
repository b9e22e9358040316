/*
 * Translates between the spellings of registry roots, key paths and access rights and the forms
 * the rest of the registry code works with. Path text goes through parseKeyPath(), which resolves
 * the root and hands the remainder to splitSubKey(), where each name is checked. displayPath()
 * turns a KeyPath back into text with the short root name, and foldedPath() makes that text usable
 * as a lookup key. The functions keep no state.
 */
#include "platform/registry/names.h"

namespace rd::registry {
namespace {

constexpr REGSAM kDelete = 0x00010000;
constexpr REGSAM kWriteDac = 0x00040000;
constexpr REGSAM kWriteOwner = 0x00080000;
constexpr REGSAM kMaximumAllowed = 0x02000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericRead = 0x80000000;
constexpr REGSAM kGenericExecute = 0x20000000;

// A single one of these bits makes a request count as writing. The generic bits are not among
// them, so wantsWrite() must be given rights that mapAccess() has already mapped.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | kDelete |
                                kWriteDac | kWriteOwner;

// Works on ASCII letters alone, so the result does not depend on the locale. fold() and
// equalNoCase() both use it and therefore agree on which names are the same.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool hasLineBreak(std::string_view name) {
  return name.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string_view longName(Root root) {
  switch (root) {
    case Root::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case Root::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case Root::CurrentUser: return "HKEY_CURRENT_USER";
    case Root::Users: return "HKEY_USERS";
  }
  return "";
}

std::string_view shortName(Root root) {
  switch (root) {
    case Root::LocalMachine: return "HKLM";
    case Root::ClassesRoot: return "HKCR";
    case Root::CurrentUser: return "HKCU";
    case Root::Users: return "HKU";
  }
  return "";
}

std::optional<Root> rootByName(std::string_view name) {
  for (Root root : kAllRoots)
    if (equalNoCase(name, longName(root)) || equalNoCase(name, shortName(root))) return root;
  return std::nullopt;
}

std::optional<Root> predefinedRoot(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return Root::LocalMachine;
  if (key == HKEY_CLASSES_ROOT) return Root::ClassesRoot;
  if (key == HKEY_CURRENT_USER) return Root::CurrentUser;
  if (key == HKEY_USERS) return Root::Users;
  return std::nullopt;
}

std::string fold(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The limit counts bytes, not characters. A backslash is refused because it separates names in a
// path.
bool validKeyName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && !hasLineBreak(name) &&
         name.find('\\') == std::string_view::npos;
}

bool validValueName(std::string_view name) { return !hasLineBreak(name); }

std::optional<std::vector<std::string>> splitSubKey(const char* subKey) {
  std::vector<std::string> names;
  if (!subKey) return names;
  std::string_view rest(subKey);
  if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
  // Both "" and a lone backslash arrive here empty; only "" is valid and means the key itself.
  if (rest.empty()) return subKey[0] == '\0' ? std::optional(names) : std::nullopt;
  while (true) {
    std::size_t cut = rest.find('\\');
    std::string_view name = rest.substr(0, cut);
    // Catches empty names too: "A\\B" with two backslashes fails here, while "A\B\" gave up its
    // one trailing backslash above and yields A and B.
    if (!validKeyName(name)) return std::nullopt;
    names.emplace_back(name);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return names;
}

std::optional<KeyPath> parseKeyPath(std::string_view path) {
  std::size_t cut = path.find('\\');
  auto root = rootByName(path.substr(0, cut));
  if (!root) return std::nullopt;
  KeyPath result{*root, {}};
  if (cut == std::string_view::npos) return result;
  // The copy provides the terminating zero that splitSubKey() relies on. "HKLM" and "HKLM\" both
  // give the root with no names.
  std::string rest(path.substr(cut + 1));
  auto names = splitSubKey(rest.c_str());
  if (!names) return std::nullopt;
  result.names = std::move(*names);
  return result;
}

std::string displayPath(const KeyPath& path) {
  std::string out(shortName(path.root));
  for (const auto& name : path.names) out += "\\" + name;
  return out;
}

std::string foldedPath(const KeyPath& path) { return fold(displayPath(path)); }

// keyDenied matters only for the maximum-allowed bit. A write right asked for explicitly stays in
// the result even for a denied key, so wantsWrite() still reports it.
REGSAM mapAccess(REGSAM desired, bool keyDenied) {
  REGSAM access = desired & ~(kGenericAll | kGenericWrite | kGenericRead | kGenericExecute | kMaximumAllowed);
  if (desired & kGenericRead) access |= KEY_READ;
  if (desired & kGenericExecute) access |= KEY_READ;
  if (desired & kGenericWrite) access |= KEY_WRITE;
  if (desired & kGenericAll) access |= KEY_ALL_ACCESS;
  // MAXIMUM_ALLOWED grants what the key allows instead of failing.
  if (desired & kMaximumAllowed) access |= keyDenied ? KEY_READ : KEY_ALL_ACCESS;
  return access;
}

bool wantsWrite(REGSAM access) { return (access & kWriteRights) != 0; }

}  // namespace rd::registry
