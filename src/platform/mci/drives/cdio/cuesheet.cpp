/*
 * Decides whether libcdio can play a CUE sheet by looking at its FILE lines alone and at whether
 * the BIN exists. parseFileLine picks those lines out, and checkCueSheet tests them in order: the
 * first test that fails puts its message in problem and ends the check. bigEndian is therefore set
 * only for a sheet that passed every test.
 */
#include "platform/mci/drives/cdio/cuesheet.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace rd::mci::cdio {
namespace {

constexpr std::uintmax_t kMaxSheetBytes = 1 << 20;  // a sheet of 99 tracks is a few kB

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// nullopt means some other kind of line, while a bare FILE gives an empty FileLine, so that it
// still counts as one. For example, file "a b.bin" binary gives the name a b.bin and the type
// BINARY.
std::optional<FileLine> parseFileLine(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return std::nullopt;
  std::size_t keywordEnd = line.find_first_of(" \t", at);
  if (keywordEnd == std::string::npos) keywordEnd = line.size();
  if (upper(line.substr(at, keywordEnd - at)) != "FILE") return std::nullopt;
  at = line.find_first_not_of(" \t", keywordEnd);
  if (at == std::string::npos) return FileLine{};
  FileLine file;
  std::size_t end;
  if (line[at] == '"') {
    end = line.find('"', at + 1);
    // Without a closing quote the rest of the line becomes the name and the type stays empty.
    if (end == std::string::npos) end = line.size();
    file.name = line.substr(at + 1, end - at - 1);
    end = end < line.size() ? end + 1 : end;
  } else {
    end = line.find_first_of(" \t", at);
    if (end == std::string::npos) end = line.size();
    file.name = line.substr(at, end - at);
  }
  std::istringstream rest(line.substr(end));
  rest >> file.type;
  file.type = upper(file.type);
  return file;
}

CueSheetCheck checkCueSheet(const std::filesystem::path& cue, const std::filesystem::path& binPath) {
  CueSheetCheck check;
  std::error_code ec;
  auto size = std::filesystem::file_size(cue, ec);
  if (ec) {
    check.problem = "cannot read the CUE sheet " + cue.string() + ": " + ec.message();
    return check;
  }
  // Tested before reading, since getline would take a huge file without line breaks into one
  // string.
  if (size > kMaxSheetBytes) {
    check.problem = cue.string() + " is not a CUE sheet (far too long for one)";
    return check;
  }
  std::ifstream in(cue, std::ios::binary);
  std::vector<FileLine> files;
  std::string line;
  while (std::getline(in, line)) {
    // A CRLF sheet would otherwise leave the carriage return in an unquoted name that ends its
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto file = parseFileLine(line)) files.push_back(*file);
  }
  if (files.empty()) {
    check.problem = cue.string() + " is not a CUE sheet libcdio can read (it has no FILE line)";
    return check;
  }
  if (files.size() > 1) {
    check.problem = cue.string() + " lists " + std::to_string(files.size()) +
                    " FILEs (one per track); libcdio 2.1 reads such sheets wrongly. Join the tracks into one "
                    "BIN named " + binPath.filename().string() + " and list it in one FILE line";
    return check;
  }
  const FileLine& file = files.front();
  if (file.type != "BINARY" && file.type != "MOTOROLA") {
    check.problem = cue.string() + " names a " + (file.type.empty() ? std::string("file of no type") : file.type + " file") +
                    " (" + file.name + "); only raw CD sectors (BINARY) can be played: convert it to a BIN named " +
                    binPath.filename().string();
    return check;
  }
  // A sheet naming another file still passes if binPath exists; the differing name only adds a
  // hint to the message.
  if (!std::filesystem::is_regular_file(binPath, ec)) {
    check.problem = "libcdio 2.1 reads the data of " + cue.filename().string() + " from " + binPath.string() +
                    ", which is missing" +
                    (file.name != binPath.filename().string() ? " (the sheet names " + file.name + ")" : std::string()) +
                    ": name the BIN like the CUE sheet";
    return check;
  }
  check.bigEndian = file.type == "MOTOROLA";
  return check;
}

}  // namespace rd::mci::cdio
