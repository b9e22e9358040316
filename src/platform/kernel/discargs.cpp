#include "platform/kernel/discargs.h"

#include <strings.h>

#include <optional>
#include <string_view>

namespace rd::paths {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         strncasecmp(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes of a URL; a broken escape stays as it is, and so does %00: no path holds a
// NUL, and a name cut at one would be shown as another.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0 && high + low > 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A device's name under /dev, as a URL's host or GVfs names it: no slashes, no "..".
bool deviceName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\0') return false;
  return true;
}

struct Disc {
  std::string drive;
  bool trackFile = false;  // the argument names a track file of that disc: it stays
};

// /run/user/UID/gvfs/cdda:host=NAME[/...], or any .../gvfs/cdda:host=NAME[/...].
std::optional<Disc> gvfsDisc(std::string_view path) {
  constexpr std::string_view kMount = "/gvfs/cdda:host=";
  std::size_t at = path.find(kMount);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = path.substr(at + kMount.size());
  std::size_t slash = rest.find('/');
  std::string name = unescaped(rest.substr(0, slash));
  // Checked after decoding, so that an escaped slash, as in ..%2Fx, cannot lead the name out of
  // /dev.
  if (!deviceName(name)) return std::nullopt;
  Disc disc{"/dev/" + name};
  disc.trackFile = slash != std::string_view::npos && endsWithNoCase(rest, ".cda");
  return disc;
}

std::optional<Disc> pathDisc(std::string_view path) {
  if (startsWithNoCase(path, "/dev/") && path.size() > 5) return Disc{std::string(path)};
  return gvfsDisc(path);
}

std::optional<Disc> cddaDisc(std::string_view url) {
  std::string_view rest = url.substr(std::string_view("cdda://").size());
  std::size_t slash = rest.find('/');
  std::string host = unescaped(rest.substr(0, slash));
  if (!host.empty()) {
    if (!deviceName(host)) return std::nullopt;
    return Disc{"/dev/" + host};
  }
  // cdda:///dev/sr0: the device's whole path.
  std::string path = unescaped(rest);
  if (startsWithNoCase(path, "/dev/") && path.size() > 5) {
    while (path.size() > 5 && path.back() == '/') path.pop_back();
    return Disc{path};
  }
  return std::nullopt;
}

}  // namespace

DiscArguments takeDiscArguments(const std::vector<std::string>& args) {
  DiscArguments out;
  for (const auto& arg : args) {
    std::string word = arg;
    if (startsWithNoCase(word, "file://")) {
      // file:///path, or file://localhost/path.
      std::string_view rest = std::string_view(word).substr(7);
      // Nine characters, not ten: the slash stays as the start of the path. A URL with another
      // host fails the next test and keeps its spelling.
      if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
      if (!rest.empty() && rest[0] == '/') word = unescaped(rest);
    }
    std::optional<Disc> disc = startsWithNoCase(word, "cdda://") ? cddaDisc(word)
                               : !word.empty() && word[0] == '/' ? pathDisc(word)
                                                                 : std::nullopt;
    if (!disc) {
      out.rest.push_back(word);
      continue;
    }
    // A later disc overwrites an earlier one: of /dev/sr0 /dev/sr1 the second is the drive, yet
    // neither stays in the list.
    out.drive = disc->drive;
    if (disc->trackFile) out.rest.push_back(word);
  }
  return out;
}

}  // namespace rd::paths
