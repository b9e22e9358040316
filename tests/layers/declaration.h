// cmake/layers.txt read back: the layers of src/ from the top down, the libraries that
// make them, and the includes allowed for now.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

using Problems = std::vector<std::string>;

struct Layer {
  std::string name;
  std::vector<std::string> folders;
};

struct Library {
  std::string name;
  std::string kind;  // static, whole, interface or program
  std::vector<std::string> folders, uses, links, shares;
};

struct Declaration {
  std::vector<Layer> layers;
  std::map<std::string, Library> libraries;
  std::set<std::pair<std::string, std::string>> allowed;  // file of src/, header it includes

  std::map<std::string, int> depth;             // folder -> its layer's place, 0 at the top
  std::map<std::string, std::string> layerOf;   // folder -> layer name
  std::map<std::string, std::string> libraryOf; // folder -> library

  // The declared folder of src/ that holds a path (the longest), or "" for none.
  std::string folderOf(const std::string& path) const;
  // The library itself and, transitively, what it uses (whose headers it may include).
  std::set<std::string> uses(const std::string& library) const;
  // The library itself and, transitively, everything it links.
  std::set<std::string> links(const std::string& library) const;
};

// Reads the declaration; what is inconsistent in it (a folder in two layers, a library
// that builds on one above it, a folder that src/ does not hold...) goes to `problems`.
Declaration readDeclaration(const std::filesystem::path& file, const std::filesystem::path& src,
                            Problems& problems);

}  // namespace layers
