#include "script.h"

#include <fstream>
#include <sstream>

namespace scenario {

std::optional<std::vector<std::string>> splitWords(const std::string& text, std::string* error) {
  std::vector<std::string> words;
  size_t i = 0, n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    if (i >= n || text[i] == '#') break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i];
        if (c == '\\' && i + 1 < n && (text[i + 1] == '"' || text[i + 1] == '\\')) {
          word += text[i + 1];
          i += 2;
        } else if (c == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += c;
          ++i;
        }
      }
      if (!closed) {
        if (error) *error = "a quote is not closed";
        return std::nullopt;
      }
    } else {
      while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') word += text[i++];
    }
    words.push_back(word);
  }
  return words;
}

std::optional<Script> readScript(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = file + ": cannot be read";
    return std::nullopt;
  }
  Script script{file, {}};
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::string why;
    auto words = splitWords(text, &why);
    if (!words) {
      *error = file + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    if (words->empty()) continue;
    Line line{number, *words, "", text};
    size_t start = text.find_first_not_of(" \t");
    size_t afterWord = text.find_first_of(" \t", start);
    if (afterWord != std::string::npos) {
      size_t restStart = text.find_first_not_of(" \t", afterWord);
      if (restStart != std::string::npos) line.rest = text.substr(restStart);
    }
    script.lines.push_back(std::move(line));
  }
  if (in.bad()) {
    *error = file + ": cannot be read";
    return std::nullopt;
  }
  return script;
}

}  // namespace scenario
