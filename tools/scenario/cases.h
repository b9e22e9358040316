// The cases block: a file run once for each line of a table, `$NAME` in its other lines
// standing for that line's value of column NAME, as the value is written there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scenario {

struct TextLine {
  int number = 0;
  std::string text;
};

struct Variant {
  std::string label;  // the case's values as written; empty for a file without cases
  std::vector<TextLine> lines;
};

// One variant per case, the cases block left out; the lines unchanged as the only variant
// when the file has no cases block. nullopt with `error` ("file:line: message") for a
// block without end or without cases, a case with the wrong number of values, or a
// $NAME the block does not name.
std::optional<std::vector<Variant>> expandCases(const std::string& file, const std::vector<TextLine>& lines, std::string* error);

}  // namespace scenario
