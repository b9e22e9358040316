// MCI string commands: any text splits into words or is refused, the words written out
// again (each in quotes) split the same, and the parse and the time values never crash.
#include "platform/mci/strcommand.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));  // the command is a C string
  std::vector<std::string> words;
  if (rd::mci::splitWords(text.c_str(), words) != 0) return 0;
  rd::fuzz::require(!words.empty(), "a command split into no words without an error");
  std::string again;
  bool quotable = true;
  for (const auto& w : words) {
    quotable = quotable && w.find('"') == std::string::npos;
    again += (again.empty() ? "\"" : " \"") + w + "\"";
  }
  if (quotable) {
    std::vector<std::string> reread;
    rd::fuzz::require(rd::mci::splitWords(again.c_str(), reread) == 0 && reread == words,
                      "quoted words do not split back into themselves");
  }
  rd::mci::ParsedString parsed = rd::mci::parseStringCommand(words);
  if (parsed.error == 0) rd::fuzz::require(!parsed.command.device.empty(), "a command without a device");
  for (const auto& w : words) {
    DWORD value = 0;
    for (DWORD format : {MCI_FORMAT_MILLISECONDS, MCI_FORMAT_MSF, MCI_FORMAT_TMSF})
      rd::mci::parseTimeValue(w, format, value);
  }
  return 0;
}
