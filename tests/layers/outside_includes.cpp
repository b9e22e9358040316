// The rule outside src/: a file of tools/, tests/, fuzz/ or bench/ includes the headers of
// what its target links (src/'s libraries, the tests' helper libraries) and those beside it.
#include <fstream>
#include <functional>
#include <sstream>

#include "includes.h"

namespace layers {
namespace {

namespace fs = std::filesystem;

struct Target {
  std::set<fs::path> sources;
  std::vector<std::string> links;
  std::vector<fs::path> includes, exports;
};

std::map<std::string, Target> readTargets(const fs::path& file, Problems& problems) {
  std::map<std::string, Target> targets;
  std::ifstream in(file);
  if (!in) problems.push_back("cannot read " + file.string() + " (written when CMake configures)");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, kind, value;
    fields >> name >> kind;
    std::getline(fields >> std::ws, value);
    auto& t = targets[name];
    if (kind == "source") t.sources.insert(fs::path(value).lexically_normal());
    else if (kind == "link") t.links.push_back(value);
    else if (kind == "include") t.includes.push_back(value);
    else if (kind == "exports") t.exports.push_back(value);
  }
  return targets;
}

class Outside {
 public:
  Outside(const Declaration& d, const fs::path& project, std::map<std::string, Target> targets)
      : d_(d), src_(project / "src"), targets_(std::move(targets)) {}

  void check(const fs::path& path, Problems& problems) {
    const fs::path dir = path.parent_path();
    bool every = true;
    const auto owners = holders(path, every);
    if (owners.empty()) return;  // not built in this configuration
    for (const auto& header : quotedIncludes(path)) {
      const std::string where = path.lexically_relative(src_.parent_path()).string() + " includes \"" + header + "\": ";
      if (!writtenDown(header)) {
        problems.push_back(where + "written with \"..\" or \".\", not as a path from src/ or the file's folder");
        continue;
      }
      const fs::path found = resolve(dir, header, owners);
      if (found.empty()) {
        problems.push_back(where + "found neither beside it nor under the include folders of " + owners.front());
        continue;
      }
      std::vector<std::string> refused;
      for (const auto& owner : owners)
        if (!mayInclude(owner, dir, found)) refused.push_back(owner);
      if (every ? !refused.empty() : refused.size() == owners.size())
        problems.push_back(where + refused.front() + " does not link what holds it");
    }
  }

 private:
  // The targets a file answers to: those that compile it, or for a header those that
  // compile the source of its name (every one of them); a header without a source of its
  // name, any target of its folder. None: the file is not built in this configuration.
  std::vector<std::string> holders(const fs::path& path, bool& every) const {
    std::vector<std::string> out;
    every = true;
    const fs::path compiled = fs::path(path).replace_extension(".cpp");
    for (const auto& [name, t] : targets_)
      if (t.sources.count(compiled)) out.push_back(name);
    if (!out.empty() || fs::exists(compiled)) return out;
    every = false;
    for (const auto& [name, t] : targets_)
      for (const auto& source : t.sources)
        if (source.parent_path() == path.parent_path()) {
          out.push_back(name);
          break;
        }
    return out;
  }

  // The target and everything it links: src/'s libraries through the declaration, the
  // targets outside src/ through what CMake says they link.
  const std::set<std::string>& reach(const std::string& target) {
    if (auto it = reach_.find(target); it != reach_.end()) return it->second;
    std::set<std::string> seen;
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
      if (!seen.insert(name).second) return;
      if (d_.libraries.count(name))
        for (const auto& lib : d_.links(name)) seen.insert(lib);
      if (auto t = targets_.find(name); t != targets_.end())
        for (const auto& link : t->second.links) visit(link);
    };
    visit(target);
    return reach_[target] = seen;
  }

  fs::path resolve(const fs::path& dir, const std::string& header, const std::vector<std::string>& owners) {
    std::vector<fs::path> roots{dir};
    for (const auto& owner : owners) {
      const auto& own = targets_[owner].includes;
      roots.insert(roots.end(), own.begin(), own.end());
      for (const auto& linked : reach(owner)) {
        // A library of src/ gives src/ to whoever links it.
        if (d_.libraries.count(linked)) roots.push_back(src_);
        if (auto t = targets_.find(linked); t != targets_.end())
          roots.insert(roots.end(), t->second.exports.begin(), t->second.exports.end());
      }
    }
    for (const auto& root : roots)
      if (fs::is_regular_file(root / header)) return (root / header).lexically_normal();
    return {};
  }

  bool mayInclude(const std::string& owner, const fs::path& dir, const fs::path& header) {
    const auto& linked = reach(owner);
    const std::string inSrc = header.lexically_relative(src_).string();
    if (!inSrc.starts_with("..")) {
      const std::string folder = d_.folderOf(inSrc);
      return !folder.empty() && linked.count(d_.libraryOf.at(folder));
    }
    if (header.parent_path() == dir) return true;
    bool every = true;
    for (const auto& holder : holders(header, every))
      if (linked.count(holder)) return true;
    return false;
  }

  const Declaration& d_;
  fs::path src_;
  std::map<std::string, Target> targets_;
  std::map<std::string, std::set<std::string>> reach_;
};

}  // namespace

void checkOutsideIncludes(const Declaration& d, const fs::path& project, const fs::path& targets,
                          Problems& problems) {
  Outside outside(d, project, readTargets(targets, problems));
  for (const char* top : {"tools", "tests", "fuzz", "bench"})
    for (const auto& path : sourcesBelow(project / top)) outside.check(path.lexically_normal(), problems);
}

}  // namespace layers
