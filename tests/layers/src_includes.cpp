// The rule inside src/: a file includes headers as paths of src/, from its own folder, its
// library's folders of the layers below, and the libraries its library uses.
#include "includes.h"

namespace layers {
namespace {

// Returns "" when the include is allowed, otherwise the reason for refusing it. The at() lookups
// rely on a declaration that was read without problems.
std::string verdict(const Declaration& d, const std::string& from, const std::string& header) {
  const std::string to = d.folderOf(header);
  if (to.empty()) return "in no folder of cmake/layers.txt";
  if (to == from) return "";
  const auto& mine = d.libraries.at(d.libraryOf.at(from));
  const std::string theirs = d.libraryOf.at(to);
  // Between libraries only the transitive `uses` count, not `links`; the order of their layers was
  // already checked when the declaration was read.
  if (theirs != mine.name)
    return d.uses(mine.name).count(theirs) ? "" : mine.name + " does not use " + theirs;
  // Within one library the depths decide: from 1 to 2 is fine, 2 to 1 is refused, and equal depths
  // need a shared header.
  const int above = d.depth.at(from), below = d.depth.at(to);
  if (above < below) return "";
  if (above > below) return from + " (" + d.layerOf.at(from) + ") is below " + to + " (" + d.layerOf.at(to) + ")";
  for (const auto& shared : mine.shares)
    if (shared == header) return "";
  return "between the folders of " + mine.name + " in one layer only its shared headers are included";
}

}  // namespace

void checkSourceIncludes(const Declaration& d, const std::filesystem::path& project, Problems& problems) {
  const auto src = project / "src";
  // A copy to strike entries from; what is left at the end matched no include.
  auto unused = d.allowed;
  for (const auto& path : sourcesBelow(src)) {
    const std::string file = path.lexically_relative(src).string();
    const std::string from = d.folderOf(file);
    if (from.empty()) {
      problems.push_back("src/" + file + ": in no folder of cmake/layers.txt");
      continue;
    }
    for (const auto& header : quotedIncludes(path)) {
      const std::string where = "src/" + file + " includes \"" + header + "\": ";
      if (!writtenDown(header)) {
        problems.push_back(where + "written with \"..\" or \".\", not as a path of src/");
        continue;
      }
      if (!std::filesystem::is_regular_file(src / header)) {
        problems.push_back(where + "no such header in src/ (an include is a path of src/)");
        continue;
      }
      // The second test is for a file that includes the same header twice: the first time already
      // erased the entry from `unused`. The verdict is not asked, so an allowance counts as used
      // even where the rules would permit the include.
      if (unused.erase({file, header}) || d.allowed.count({file, header})) continue;
      if (auto why = verdict(d, from, header); !why.empty()) problems.push_back(where + why);
    }
  }
  for (const auto& [file, header] : unused)
    problems.push_back("cmake/layers.txt allows src/" + file + " to include " + header +
                       ", which it no longer does: remove that line");
}

}  // namespace layers
