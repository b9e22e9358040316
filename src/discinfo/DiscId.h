// The catalogue's section name for a disc: the identity reply read as atoi reads a
// number, with 32-bit arithmetic that wraps, written as upper-case hexadecimal.
#pragma once

unsigned int DiscIdValue(const char* szIdentity);
void FormatDiscId(const char* szIdentity, char* szDiscId, int nSize);
