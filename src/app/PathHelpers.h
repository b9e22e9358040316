// Backslash path helpers; each result holds at most 254 characters.
#pragma once

#include "afx/string.h"

CString GetFileNamePart(const char* text);
CString GetBaseName(const char* text);
CString GetDirectoryPart(const char* text);
