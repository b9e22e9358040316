// A scenario file as lines of words. Words are separated by blanks; a word in double
// quotes may hold blanks and backslashes (inside quotes \" is a quote and \\ a backslash,
// every other backslash stands for itself). `#` starts a comment outside quotes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scenario {

struct Line {
  int number = 0;
  std::vector<std::string> words;
  std::string rest;  // the text after the first word, as written (for event patterns)
  std::string text;  // the whole line as written
};

// One run of a file: the whole file, or one case of its cases block.
struct Script {
  std::string file;
  std::string label;  // the case's values as its line writes them; empty without cases
  std::vector<Line> lines;

  std::string name() const;          // "FILE" or "FILE (case LABEL)"
  std::string at(int number) const;  // "FILE:N" or "FILE:N (case LABEL)"
};

// One script per case of the file, or one for a file without cases; nullopt with `error`
// set ("file:line: message") when the file cannot be read, split or expanded.
std::optional<std::vector<Script>> readScripts(const std::string& file, std::string* error);
// `spans` gets where each word stands in `text`, quotes included.
std::optional<std::vector<std::string>> splitWords(const std::string& text, std::string* error,
                                                   std::vector<std::pair<size_t, size_t>>* spans = nullptr);

}  // namespace scenario
