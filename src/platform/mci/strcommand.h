// The words of an MCI string command, checked against the cdaudio command set before
// anything runs. Keywords match without letter case; values stay text until the
// instance (and so its time format) is known.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/api/mci.h"

namespace rd::mci {

enum class StringVerb { Open, Close, Play, Stop, Status, Set, Info };

struct StringCommand {
  StringVerb verb = StringVerb::Stop;
  std::string device;
  bool wait = false;
  bool notify = false;
  std::string alias;                // open ... alias NAME
  std::optional<std::string> from;  // play ... from X to Y
  std::optional<std::string> to;
  std::optional<DWORD> item;  // status ITEM [track N]
  std::optional<std::string> track;
  bool startPosition = false;
  std::optional<DWORD> timeFormat;  // set ... time format F
  std::optional<bool> doorOpen;     // set ... door open|closed
  std::optional<std::string> info;  // info ... identity|product
};

struct ParsedString {
  MCIERROR error = 0;
  StringCommand command;
};

// Splits on blanks; a word may be quoted ("cd audio").
MCIERROR splitWords(const char* text, std::vector<std::string>& words);
ParsedString parseStringCommand(const std::vector<std::string>& words);

// A time value in `format`: "m:s:f" (MSF), "t:m:s:f" (TMSF; later fields may be left
// off), or a decimal count of milliseconds.
MCIERROR parseTimeValue(const std::string& text, DWORD format, DWORD& value);
MCIERROR parseNumber(const std::string& text, DWORD& value);

}  // namespace rd::mci
