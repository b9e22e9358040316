// The program's text is in Windows code page 1252, one byte a character (cdplayer.ini
// from Windows keeps working); Qt's is Unicode. The screen converts where they meet.
#pragma once

#include <QString>
#include <string>

namespace rd::qt {

// Every byte becomes its character, as MultiByteToWideChar does for code page 1252 (the
// five bytes it leaves undefined become the control characters of the same value).
QString fromAnsi(const std::string& text);
// A character of code page 1252, or '?' for every other one (WideCharToMultiByte with
// WC_NO_BEST_FIT_CHARS: no look-alike is chosen).
char toAnsi(char32_t c);
std::string toAnsi(const QString& text);

}  // namespace rd::qt
