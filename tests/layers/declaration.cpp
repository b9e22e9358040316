/*
 * Parses the table line by line into a Declaration, then checks the result against itself and
 * against the disk. While lines are read, the lookup maps from folder to depth, layer name and
 * library are filled; check needs them complete, so it runs after the last line. A bad line adds a
 * problem and reading goes on, so one run can report several. The uses and links closures are
 * worked out on each call from the library map, by name.
 */
#include "declaration.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace layers {
namespace {

// Splits on whitespace of any length, so blank text gives an empty list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Depth-first walk in which `seen` ends cycles. A name is inserted before it is looked up, so an
// undeclared one is in the result but leads nowhere. If A uses B and B links C, the result from A
// is {A, B}, or {A, B, C} with links.
std::set<std::string> closure(const Declaration& d, const std::string& start, bool withLinks) {
  std::set<std::string> seen;
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    if (!seen.insert(name).second) return;
    auto it = d.libraries.find(name);
    if (it == d.libraries.end()) return;
    for (const auto& dep : it->second.uses) visit(dep);
    if (withLinks)
      for (const auto& dep : it->second.links) visit(dep);
  };
  visit(start);
  return seen;
}

// The folders a library builds on through `dep`: its own, or those of the libraries a
// group without folders (rd_platform) stands for.
void foldersBehind(const Declaration& d, const std::string& dep, std::vector<std::string>& out) {
  // at() throws on an undeclared name, so callers test for it first, as the recursion below does.
  const auto& lib = d.libraries.at(dep);
  out.insert(out.end(), lib.folders.begin(), lib.folders.end());
  if (!lib.folders.empty()) return;
  for (const auto* deps : {&lib.uses, &lib.links})
    for (const auto& next : *deps)
      if (d.libraries.count(next)) foldersBehind(d, next, out);
}

void check(Declaration& d, const std::filesystem::path& src, Problems& problems) {
  for (const auto& layer : d.layers)
    for (const auto& folder : layer.folders) {
      if (!std::filesystem::exists(src / folder))
        problems.push_back("layer " + layer.name + ": src/" + folder + " does not exist");
      // The include checks look up a declared folder's library with at(), so a folder without one
      // must be reported here.
      if (!d.libraryOf.count(folder))
        problems.push_back("layer " + layer.name + ": " + folder + " is in no library");
    }
  for (const auto& [name, lib] : d.libraries) {
    for (const auto& folder : lib.folders)
      if (!d.depth.count(folder)) problems.push_back(name + ": " + folder + " is in no layer");
    for (const auto& header : lib.shares) {
      // folderOf picks the longest match, so a header in a nested declared folder counts for that
      // folder's library, not the outer one's.
      const auto holder = d.libraryOf.find(d.folderOf(header));
      if (!std::filesystem::is_regular_file(src / header) || holder == d.libraryOf.end() || holder->second != name)
        problems.push_back(name + " shares " + header + ", which is not a header of its folders");
    }
    for (const auto* deps : {&lib.uses, &lib.links})
      for (const auto& dep : *deps) {
        if (!d.libraries.count(dep)) {
          problems.push_back(name + " builds on " + dep + ", which is not declared");
          continue;
        }
        // Arrows point down: every folder of the library above every folder it builds on;
        // a program may also build on a library of its own layer (the process start's).
        std::vector<std::string> behind;
        foldersBehind(d, dep, behind);
        const bool sameLayer = lib.kind == "program";
        for (const auto& mine : lib.folders)
          for (const auto& theirs : behind) {
            // A folder without a layer is reported in its own library's turn. Skipping it here
            // also keeps the operator[] lookups below from inserting it at depth 0.
            if (!d.depth.count(mine) || !d.depth.count(theirs)) continue;
            const int from = d.depth[mine], to = d.depth[theirs];
            // A smaller depth is higher up. From 1 to 2 passes for any kind, from 2 to 2 only for
            // a program, and from 3 to 2 for none.
            if (sameLayer ? from > to : from >= to)
              problems.push_back(name + " builds on " + dep + ", but " + mine + " (" + d.layerOf[mine] +
                                 ") is not above " + theirs + " (" + d.layerOf[theirs] + ")");
          }
      }
  }
}

}  // namespace

std::string Declaration::folderOf(const std::string& path) const {
  std::string best;
  // The added "/" makes the match end at a folder boundary: "platform/user" holds
  // "platform/user/a.h" but not "platform/username/a.h".
  for (const auto& [folder, place] : depth)
    if ((path == folder || path.starts_with(folder + "/")) && folder.size() > best.size()) best = folder;
  return best;
}

std::set<std::string> Declaration::uses(const std::string& library) const { return closure(*this, library, false); }
std::set<std::string> Declaration::links(const std::string& library) const { return closure(*this, library, true); }

Declaration readDeclaration(const std::filesystem::path& file, const std::filesystem::path& src,
                            Problems& problems) {
  Declaration d;
  std::ifstream in(file);
  if (!in) {
    problems.push_back("cannot read " + file.string());
    return d;
  }
  // Points into d.libraries; a std::map does not move its elements, so it stays valid as more are
  // added. Attribute lines go to the last library or program read.
  Library* current = nullptr;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    // Without a colon, substr takes the whole line, so the words of uses, links, shares and allow
    // lines all land in `head`.
    const auto head = words(line.substr(0, colon));
    const auto tail = colon == std::string::npos ? std::vector<std::string>{} : words(line.substr(colon + 1));
    // library NAME KIND [when OPTION]: FOLDER...   program NAME [when OPTION]: FOLDER...
    const bool program = head.size() >= 2 && head[0] == "program";
    const bool library = head.size() >= 3 && head[0] == "library";
    // The index where "when" may stand: "program NAME when OPTION" has 2 + 2 words, "library NAME
    // KIND when OPTION" 3 + 2. The option itself is not stored.
    const size_t options = program ? 2 : 3;
    const bool when = head.size() == options + 2 && head[options] == "when";
    if (line.starts_with("layer ") && colon != std::string::npos) {
      Layer layer{line.substr(6, colon - 6), tail};
      for (const auto& folder : layer.folders) {
        if (d.depth.count(folder)) problems.push_back(folder + " is in two layers");
        // The number of layers read so far, so the push_back has to come after this loop for the
        // first layer to get 0.
        d.depth[folder] = static_cast<int>(d.layers.size());
        d.layerOf[folder] = layer.name;
      }
      d.layers.push_back(layer);
    } else if ((program || library) && colon != std::string::npos && (head.size() == options || when)) {
      const std::string kind = program ? "program" : head[2];
      if (kind != "program" && kind != "static" && kind != "whole" && kind != "interface")
        problems.push_back(head[1] + ": no such kind of library: " + kind);
      current = &d.libraries[head[1]];
      *current = Library{head[1], kind, tail, {}, {}, {}};
      for (const auto& folder : current->folders) {
        if (d.libraryOf.count(folder)) problems.push_back(folder + " is in two libraries");
        d.libraryOf[folder] = current->name;
      }
    } else if (current && line.starts_with("  ") && !head.empty() &&
               (head[0] == "uses" || head[0] == "links" || head[0] == "shares")) {
      auto& list = head[0] == "uses" ? current->uses : head[0] == "links" ? current->links : current->shares;
      // Appends, so a library may spread one list over several lines.
      list.insert(list.end(), head.begin() + 1, head.end());
    } else if (head.size() == 3 && head[0] == "allow" && colon == std::string::npos) {
      d.allowed.insert({head[1], head[2]});
    } else {
      problems.push_back(file.filename().string() + ":" + std::to_string(number) + ": not a line of the table: " + line);
    }
  }
  check(d, src, problems);
  return d;
}

}  // namespace layers
