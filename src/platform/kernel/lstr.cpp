// lstrlenA, lstrcmpiA, lstrcpynA: the kernel's string functions, NULL taken as empty.
#include <strings.h>

#include <cstring>

#include "platform/api/kernel.h"

int lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

int lstrcmpiA(LPCSTR a, LPCSTR b) {
  int r = strcasecmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int maxLength) {
  if (!dest || maxLength <= 0) return dest;
  int i = 0;
  for (; src && i < maxLength - 1 && src[i]; ++i) dest[i] = src[i];
  dest[i] = '\0';
  return dest;
}
