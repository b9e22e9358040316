// A scenario file as lines of words. Words are separated by blanks; a word in double
// quotes may hold blanks and backslashes (inside quotes \" is a quote and \\ a backslash,
// every other backslash stands for itself). `#` starts a comment outside quotes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scenario {

struct Line {
  int number = 0;
  std::vector<std::string> words;
  std::string rest;  // the text after the first word, as written (for event patterns)
  std::string text;  // the whole line as written
};

struct Script {
  std::string file;
  std::vector<Line> lines;
};

// nullopt with `error` set ("file:line: message") when the file cannot be read or split.
std::optional<Script> readScript(const std::string& file, std::string* error);
std::optional<std::vector<std::string>> splitWords(const std::string& text, std::string* error);

}  // namespace scenario
