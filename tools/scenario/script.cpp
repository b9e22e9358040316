/*
 * Turns a scenario file into scripts of split lines. readScripts numbers the raw lines,
 * expandCases makes variants of them, and each variant's lines go through parseLine and splitWords
 * to become one Script. The first failure ends the read with nullopt, so a caller gets the scripts
 * of the whole file or none of them.
 */
#include "script.h"

#include <fstream>

#include "cases.h"

namespace scenario {

std::string Script::name() const { return label.empty() ? file : file + " (case " + label + ")"; }

std::string Script::at(int number) const {
  std::string place = file + ":" + std::to_string(number);
  return label.empty() ? place : place + " (case " + label + ")";
}

// Unquoted words run to the next blank, so `#` or a quote in the middle of one is ordinary text:
// `a#b` is a single word. A closing quote ends its word even without a blank after it, so `"a"b`
// gives two words, and `""` gives an empty one. `error` and `spans` may be null.
std::optional<std::vector<std::string>> splitWords(const std::string& text, std::string* error,
                                                   std::vector<std::pair<size_t, size_t>>* spans) {
  std::vector<std::string> words;
  size_t i = 0, n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    if (i >= n || text[i] == '#') break;
    size_t begin = i;
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i];
        // In `"C:\dir"` the backslash stays, but `"C:\"` fails as not closed, because its last
        // quote counts as escaped.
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
    // The end is one past the word: `say "a b"` gives (0,3) and (4,9).
    if (spans) spans->emplace_back(begin, i);
  }
  return words;
}

namespace {

// nullopt with `error` set when the line cannot be split; a line without words for a
// blank or comment line.
std::optional<Line> parseLine(const TextLine& written, std::string* error) {
  const std::string& text = written.text;
  auto words = splitWords(text, error);
  if (!words) return std::nullopt;
  Line line{written.number, *words, "", text};
  if (words->empty()) return line;
  // `rest` is cut from the raw text, not joined from the words, so quotes, inner blanks and a
  // trailing comment survive in it.
  size_t start = text.find_first_not_of(" \t");
  size_t afterWord = text.find_first_of(" \t", start);
  if (afterWord != std::string::npos) {
    size_t restStart = text.find_first_not_of(" \t", afterWord);
    if (restStart != std::string::npos) line.rest = text.substr(restStart);
  }
  return line;
}

}  // namespace

// `error` must not be null here, unlike in splitWords.
std::optional<std::vector<Script>> readScripts(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = file + ": cannot be read";
    return std::nullopt;
  }
  std::vector<TextLine> written;
  std::string text;
  while (std::getline(in, text)) {
    // The binary stream leaves the CR of a CRLF ending in place.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    written.push_back({static_cast<int>(written.size()) + 1, text});
  }
  // getline stops the same way at the end of the file and on a read error; only bad() tells them
  // apart.
  if (in.bad()) {
    *error = file + ": cannot be read";
    return std::nullopt;
  }
  auto variants = expandCases(file, written, error);
  if (!variants) return std::nullopt;
  std::vector<Script> scripts;
  for (const auto& variant : *variants) {
    Script script{file, variant.label, {}};
    for (const auto& w : variant.lines) {
      std::string why;
      auto line = parseLine(w, &why);
      if (!line) {
        *error = script.at(w.number) + ": " + why;
        return std::nullopt;
      }
      // Blank and comment lines are dropped only now, after numbering, so the numbers in messages
      // still match the file.
      if (!line->words.empty()) script.lines.push_back(std::move(*line));
    }
    scripts.push_back(std::move(script));
  }
  return scripts;
}

}  // namespace scenario
