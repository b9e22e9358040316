// The program's texts are in code page 1252; the desktop's are UTF-8.
#pragma once

#include <QString>
#include <string>

namespace rd::qt {

QString fromCp1252(const std::string& text);

}  // namespace rd::qt
