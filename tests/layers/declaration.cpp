#include "declaration.h"

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace layers {
namespace {

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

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
      if (!d.libraryOf.count(folder))
        problems.push_back("layer " + layer.name + ": " + folder + " is in no library");
    }
  for (const auto& [name, lib] : d.libraries) {
    for (const auto& folder : lib.folders)
      if (!d.depth.count(folder)) problems.push_back(name + ": " + folder + " is in no layer");
    for (const auto& header : lib.shares) {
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
        // Arrows point down: every folder of the library above every folder it builds on.
        std::vector<std::string> behind;
        foldersBehind(d, dep, behind);
        for (const auto& mine : lib.folders)
          for (const auto& theirs : behind)
            if (d.depth.count(mine) && d.depth.count(theirs) && d.depth[mine] >= d.depth[theirs])
              problems.push_back(name + " builds on " + dep + ", but " + mine + " (" + d.layerOf[mine] +
                                 ") is not above " + theirs + " (" + d.layerOf[theirs] + ")");
      }
  }
}

}  // namespace

std::string Declaration::folderOf(const std::string& path) const {
  std::string best;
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
  static const std::regex layerLine(R"(^layer ([^:]+):(.*)$)");
  static const std::regex libraryLine(R"(^(library|program) ([A-Za-z0-9_-]+)( (static|whole|interface))?( when [A-Z0-9_]+)?:(.*)$)");
  static const std::regex detailLine(R"(^  (uses|links|shares) (.*)$)");
  static const std::regex allowLine(R"(^allow (\S+) (\S+)$)");
  Library* current = nullptr;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::smatch m;
    if (line.empty() || line[0] == '#') continue;
    if (std::regex_match(line, m, layerLine)) {
      Layer layer{m[1], words(m[2])};
      for (const auto& folder : layer.folders) {
        if (d.depth.count(folder)) problems.push_back(folder + " is in two layers");
        d.depth[folder] = static_cast<int>(d.layers.size());
        d.layerOf[folder] = layer.name;
      }
      d.layers.push_back(layer);
    } else if (std::regex_match(line, m, libraryLine)) {
      std::string kind = m[1] == "program" ? "program" : m[4].str();
      current = &d.libraries[m[2]];
      *current = Library{m[2], kind, words(m[6]), {}, {}, {}};
      for (const auto& folder : current->folders) {
        if (d.libraryOf.count(folder)) problems.push_back(folder + " is in two libraries");
        d.libraryOf[folder] = current->name;
      }
    } else if (current && std::regex_match(line, m, detailLine)) {
      auto& list = m[1] == "uses" ? current->uses : m[1] == "links" ? current->links : current->shares;
      for (const auto& word : words(m[2])) list.push_back(word);
    } else if (std::regex_match(line, m, allowLine)) {
      d.allowed.insert({m[1], m[2]});
    } else {
      problems.push_back(file.filename().string() + ":" + std::to_string(number) + ": not a line of the table: " + line);
    }
  }
  check(d, src, problems);
  return d;
}

}  // namespace layers
