/*
 * Carries out the slicing, searching, trimming and formatting of a text kept in one std::string,
 * so positions and lengths count bytes. Slices hand back new strings, while case changes, trims,
 * formatting and resource loading overwrite the object itself. Searches answer -1 when there is no
 * match or the start is out of range. Code that writes through GetBuffer must call ReleaseBuffer
 * before it relies on the length again, because that call brings the stored size back in line with
 * the text.
 */
#include "afx/string.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

int CString::Compare(const char* other) const { return std::strcmp(s_.c_str(), other ? other : ""); }

int CString::CompareNoCase(const char* other) const { return strcasecmp(s_.c_str(), other ? other : ""); }

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(s_.substr(0, static_cast<size_t>(count)));
}

// The size is unsigned, so count is capped before the subtraction: Right(5) of "abc" gives n = 3
// and starts at 0 instead of wrapping round.
CString CString::Right(int count) const {
  if (count <= 0) return CString();
  size_t n = std::min(static_cast<size_t>(count), s_.size());
  return CString(s_.substr(s_.size() - n));
}

// A negative first counts as 0 and a negative count runs to the end. The start is tested
// beforehand because substr throws when it lies past the end.
CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (static_cast<size_t>(first) >= s_.size()) return CString();
  size_t n = count < 0 ? std::string::npos : static_cast<size_t>(count);
  return CString(s_.substr(static_cast<size_t>(first), n));
}

int CString::Find(char c, int start) const {
  if (start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
  auto at = s_.find(c, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* text, int start) const {
  if (!text || start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
  auto at = s_.find(text, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const {
  auto at = s_.rfind(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
  for (char& c : s_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
  for (char& c : s_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft() {
  size_t i = 0;
  while (i < s_.size() && std::isspace(static_cast<unsigned char>(s_[i]))) ++i;
  s_.erase(0, i);
}

void CString::TrimRight() {
  while (!s_.empty() && std::isspace(static_cast<unsigned char>(s_.back()))) s_.pop_back();
}

// The first pass measures, the second writes. The first works on a copy, since a va_list cannot be
// read twice. The text is built in a separate buffer, so an argument may point into this very
// string.
void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    s_.clear();
  } else {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    s_.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(args);
}

// Holds at most 255 characters of the resource, and a longer text is cut. A missing id leaves the
// string empty and returns FALSE.
BOOL CString::LoadString(UINT id) {
  char buffer[256];
  int n = ::LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  s_.assign(buffer, static_cast<size_t>(n > 0 ? n : 0));
  return n > 0 ? TRUE : FALSE;
}

// Grows the string with zero bytes but never shrinks it. The pointer holds until the string is
// next resized or reassigned.
char* CString::GetBuffer(int minLength) {
  if (minLength > 0 && static_cast<size_t>(minLength) > s_.size()) s_.resize(static_cast<size_t>(minLength));
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(s_.c_str()));
  s_.resize(static_cast<size_t>(newLength));
}
