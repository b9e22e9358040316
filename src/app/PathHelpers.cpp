/*
 * Splits a backslash path by scanning the text alone, without looking at the disk. The last
 * backslash parts directory from file name, and the first dot ends the base name: D:\Music\a.b.mp3
 * gives D:\Music, a.b.mp3 and a. Null text gives an empty result.
 */
#include "app/PathHelpers.h"

#include <cstring>

namespace {
const int kMaxResult = 254;

CString Limited(const char* text, int length) {
  if (length > kMaxResult) length = kMaxResult;
  return CString(std::string(text, static_cast<size_t>(length)));
}
}  // namespace

CString GetFileNamePart(const char* text) {
  if (!text) return CString();
  const char* lastSlash = std::strrchr(text, '\\');
  const char* start = lastSlash ? lastSlash + 1 : text;
  return Limited(start, static_cast<int>(std::strlen(start)));
}

CString GetBaseName(const char* text) {
  CString name = GetFileNamePart(text);
  int length = 0;
  while (length < name.GetLength() && name.GetAt(length) != '.' && name.GetAt(length) != '\\') ++length;
  return name.Left(length);
}

CString GetDirectoryPart(const char* text) {
  if (!text) return CString();
  const char* lastSlash = std::strrchr(text, '\\');
  // A lone leading backslash also counts as no directory, so \a.txt gives an empty result.
  if (!lastSlash || lastSlash == text) return CString();
  return Limited(text, static_cast<int>(lastSlash - text));
}
