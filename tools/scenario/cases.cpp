/*
 * Turns the lines of a scenario file into one variant for each row of its cases block. expandCases
 * goes over the lines once, filling a Table from the block and keeping the other lines as the
 * body. It then checks the whole body with substitute before it builds a variant, and calls
 * substitute again for each row. Line numbers are carried over unchanged, so a message about a
 * variant still points into the file.
 */
#include "cases.h"

#include <algorithm>
#include <cctype>

#include "script.h"

namespace scenario {
namespace {

// `number` stays 0 until a cases line is met and expandCases tests it for that, so line numbers
// must start at 1. A row of `values` has as many entries as `names`, in the same order, which lets
// substitute index a row by a name's position.
struct Table {
  int number = 0;  // the cases line
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> values;  // each case's values as written
};

// The character functions are undefined for negative values other than EOF, hence the casts.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words of a line as they are written, quotes kept.
std::optional<std::vector<std::string>> writtenWords(const std::string& text, std::string* why) {
  std::vector<std::pair<size_t, size_t>> spans;
  if (!splitWords(text, why, &spans)) return std::nullopt;
  std::vector<std::string> words;
  for (auto [begin, end] : spans) words.push_back(text.substr(begin, end - begin));
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// `text` with each $NAME before its comment replaced by `values` (or only checked, when
// `values` is null); `$$` is one `$`, and a `$` before no name stays as it is.
std::optional<std::string> substitute(const std::string& text, const Table& table, const std::vector<std::string>* values, std::string* why) {
  std::vector<std::pair<size_t, size_t>> spans;
  if (!splitWords(text, why, &spans)) return std::nullopt;
  // Only the text up to the end of the last word is scanned; what follows, such as a comment, is
  // appended as it is.
  size_t end = spans.empty() ? 0 : spans.back().second;
  std::string out;
  for (size_t i = 0; i < end;) {
    // A name cannot start with a digit, so `$5` stays `$5`.
    if (text[i] != '$' || i + 1 >= end || (text[i + 1] != '$' && !isNameStart(text[i + 1]))) {
      out += text[i++];
      continue;
    }
    // Both signs are consumed, so `$$NAME` gives `$NAME` and the name is not looked up.
    if (text[i + 1] == '$') {
      out += '$';
      i += 2;
      continue;
    }
    size_t j = i + 1;
    while (j < end && isNameChar(text[j])) ++j;
    std::string name = text.substr(i + 1, j - i - 1);
    auto at = std::find(table.names.begin(), table.names.end(), name);
    if (at == table.names.end()) {
      *why = "unknown name $" + name + " (the cases block names " + joined(table.names) + ")";
      return std::nullopt;
    }
    // The scan goes on behind the name in `text`, not in the inserted value, so a `$` inside a
    // value is not replaced again.
    if (values) out += (*values)[at - table.names.begin()];
    i = j;
  }
  return out + text.substr(end);
}

}  // namespace

std::optional<std::vector<Variant>> expandCases(const std::string& file, const std::vector<TextLine>& lines, std::string* error) {
  auto failAt = [&](int number, const std::string& why) {
    *error = file + ":" + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  Table table;
  std::vector<TextLine> body;
  bool inBlock = false, ended = false;
  for (const auto& line : lines) {
    std::string why;
    auto words = writtenWords(line.text, &why);
    if (!words) return failAt(line.number, why);
    if (inBlock) {
      if (words->empty()) continue;
      // Words are compared with their quotes, so in a table of one column a case can still have
      // the value end by writing it in quotes.
      if (*words == std::vector<std::string>{"end"}) {
        inBlock = false;
        ended = true;
      } else if (words->size() != table.names.size()) {
        return failAt(line.number, "a case needs " + std::to_string(table.names.size()) + " values (" + joined(table.names) +
                                       "), not " + std::to_string(words->size()));
      } else {
        table.values.push_back(*words);
      }
    } else if (!words->empty() && (*words)[0] == "cases") {
      if (table.number) return failAt(line.number, "a file has one cases block (the first is at line " + std::to_string(table.number) + ")");
      table.number = line.number;
      table.names.assign(words->begin() + 1, words->end());
      if (table.names.empty()) return failAt(line.number, "cases needs the names of its columns");
      for (size_t k = 0; k < table.names.size(); ++k) {
        const std::string& name = table.names[k];
        if (!isNameStart(name[0]) || !std::all_of(name.begin(), name.end(), isNameChar))
          return failAt(line.number, "\"" + name + "\" is not a name (letters, digits and _)");
        // Only the names before k are searched, and not finding one gives begin + k. For A B A,
        // the search at k = 2 finds position 0.
        if (std::find(table.names.begin(), table.names.begin() + k, name) != table.names.begin() + k)
          return failAt(line.number, "the name " + name + " stands twice");
      }
      inBlock = true;
    } else {
      body.push_back(line);
    }
  }
  if (!table.number) return std::vector<Variant>{{"", lines}};
  if (!ended) return failAt(table.number, "the cases block has no end line");
  if (table.values.empty()) return failAt(table.number, "the cases block holds no case");
  // This pass reports unknown names at their line. It also lets the loop below dereference the
  // result unchecked, since success depends on the text and the names but not on the values.
  for (const auto& line : body) {
    std::string why;
    if (!substitute(line.text, table, nullptr, &why)) return failAt(line.number, why);
  }
  std::vector<Variant> variants;
  for (size_t c = 0; c < table.values.size(); ++c) {
    Variant variant{joined(table.values[c]), {}};
    for (const auto& line : body) {
      std::string why;
      variant.lines.push_back({line.number, *substitute(line.text, table, &table.values[c], &why)});
    }
    variants.push_back(std::move(variant));
  }
  return variants;
}

}  // namespace scenario
