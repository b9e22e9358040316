// The few C run-time functions of the Microsoft library that the program calls.
#pragma once

#include <cstdlib>
#include <cstring>
#include <strings.h>

inline int _strcmpi(const char* a, const char* b) { return strcasecmp(a, b); }
inline int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
