// The registry file's reader and writer: whatever the reader takes in, the writer puts
// out so that reading it again gives the same keys and values, byte for byte.
#include "platform/registry/regedit4.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  rd::registry::Tree tree;
  rd::registry::ParseOutcome outcome = rd::registry::parseRegedit4(text, tree);
  rd::fuzz::require(outcome.ok || outcome.badLine >= 1, "a failed read names no line");
  std::string written = rd::registry::formatRegedit4(tree);
  rd::registry::Tree again;
  rd::registry::ParseOutcome reread = rd::registry::parseRegedit4(written, again);
  rd::fuzz::require(reread.ok, "the writer's own output does not read");
  rd::fuzz::require(rd::registry::formatRegedit4(again) == written, "a value changed on its way through the file");
  return 0;
}
