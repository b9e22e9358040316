/*
 * Reads the number at the start of the identity text and prints it in hexadecimal, so that
 * "12345678" becomes "BC614E"; text without a number, or a null pointer, gives "0".
 */
#include "discinfo/DiscId.h"

#include <cstdio>

unsigned int DiscIdValue(const char* szIdentity) {
  const char* p = szIdentity ? szIdentity : "";
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') p++;
  bool bNegative = false;
  if (*p == '+' || *p == '-') bNegative = *p++ == '-';
  unsigned int nValue = 0;
  for (; *p >= '0' && *p <= '9'; p++) nValue = nValue * 10u + static_cast<unsigned int>(*p - '0');
  // Negation wraps too: "-1" gives FFFFFFFF.
  return bNegative ? 0u - nValue : nValue;
}

void FormatDiscId(const char* szIdentity, char* szDiscId, int nSize) {
  snprintf(szDiscId, static_cast<size_t>(nSize), "%X", DiscIdValue(szIdentity));
}
