// layers_check includes PROJECT_DIR TARGETS_FILE | layers_check design PROJECT_DIR:
// checks the tree against cmake/layers.txt and prints each disagreement on a line.
#include <iostream>
#include <string>

#include "declaration.h"
#include "design.h"
#include "includes.h"

int main(int argc, char** argv) {
  const std::string what = argc > 2 ? argv[1] : "";
  if (!(what == "includes" && argc == 4) && !(what == "design" && argc == 3)) {
    std::cerr << "usage: layers_check includes PROJECT_DIR TARGETS_FILE | layers_check design PROJECT_DIR\n";
    return 2;
  }
  const std::filesystem::path project = argv[2];
  layers::Problems problems;
  const auto declaration = layers::readDeclaration(project / "cmake/layers.txt", project / "src", problems);
  if (!problems.empty()) {
    // The tree is judged only against a declaration that holds together.
  } else if (what == "includes") {
    layers::checkSourceIncludes(declaration, project, problems);
    layers::checkOutsideIncludes(declaration, project, argv[3], problems);
  } else {
    layers::checkDesignTable(declaration, project / "docs/design.md", problems);
  }
  for (const auto& problem : problems) std::cerr << problem << "\n";
  return problems.empty() ? 0 : 1;
}
