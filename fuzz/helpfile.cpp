// The help viewer's file reader: any bytes, under a name of each kind it knows, are read
// as text or refused with a sentence for the user.
#include <QString>

#include "helpfile.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const names[] = {"help.hlp", "help.md", "help.html", "help.txt"};
  const char* name = names[size > 0 ? data[0] % 4 : 0];
  std::filesystem::path file = rd::fuzz::scratch() / name;
  rd::fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  QString error;
  auto text = rd::helpviewer::readHelpFile(QString::fromStdString(file.string()), &error);
  rd::fuzz::require(text.has_value() != !error.isEmpty(), "a help file neither read nor refused with a reason");
  if (text) rd::helpviewer::detectFormat(QString::fromLatin1(name), text->text);
  return 0;
}
