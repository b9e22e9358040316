/*
 * Cuts fuzz input into strings, keeps one scratch folder for the process and ends the run when a
 * check fails. Making the folder goes through the same check.
 */
#include "support.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>

namespace rd::fuzz {

std::vector<std::string> pieces(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && out.size() < count)
      out.emplace_back();
    else
      out.back() += static_cast<char>(data[i]);
  }
  // Pads with empty strings, so a caller can index up to count - 1: "a\0b" with count 3 gives "a",
  // "b" and "".
  out.resize(count);
  return out;
}

const std::filesystem::path& scratch() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "rondisk-fuzz-XXXXXX").string();
      // mkdtemp writes the final name into the pattern itself, hence the writable string.
      const char* made = mkdtemp(pattern.data());
      require(made != nullptr, "no scratch folder");
      path = made;
    }
    ~Folder() {
      // The error_code form does not report failure by throwing, which a destructor must not do.
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace rd::fuzz
