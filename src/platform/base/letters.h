// Letter case in Windows-1252, the one code page of the program's text: the platform
// compares profile names and a dialog's mnemonics without it.
#pragma once

namespace rd {

// Lower case: ASCII, the Latin-1 letters and the few extra pairs of 1252.
unsigned char lowerCase1252(unsigned char c);

}  // namespace rd
