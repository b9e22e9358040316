// CString: a text of ANSI bytes with the class library's interface.
#pragma once

#include <string>

#include "platform/winapi.h"

// A value type around one std::string. A null char pointer counts as empty text in the
// constructor, the assignment, the appends and the operators below, so callers need not test for
// it.
class CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text ? text : "") {}  // NOLINT: implicit, as in the library
  CString(const std::string& text) : s_(text) {}       // NOLINT
  // A repeat of zero or less gives an empty string; CString('-', 3) gives "---".
  CString(char ch, int repeat = 1) : s_(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}

  // The pointer belongs to this object and goes stale when the text changes or the object dies, so
  // do not keep one taken from a temporary.
  operator const char*() const { return s_.c_str(); }  // NOLINT: LPCTSTR conversion
  const std::string& str() const { return s_; }

  int GetLength() const { return static_cast<int>(s_.size()); }
  BOOL IsEmpty() const { return s_.empty() ? TRUE : FALSE; }
  void Empty() { s_.clear(); }
  // A bad index throws std::out_of_range; a negative one turns into a huge size_t and is caught
  // the same way.
  char GetAt(int i) const { return s_.at(static_cast<size_t>(i)); }
  void SetAt(int i, char c) { s_.at(static_cast<size_t>(i)) = c; }

  CString& operator=(const char* text) {
    s_ = text ? text : "";
    return *this;
  }
  CString& operator+=(const CString& other) {
    s_ += other.s_;
    return *this;
  }
  CString& operator+=(const char* text) {
    s_ += text ? text : "";
    return *this;
  }
  CString& operator+=(char c) {
    s_ += c;
    return *this;
  }

  // Negative, zero or positive, as with strcmp, so zero means equal.
  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first, int count = -1) const;
  int Find(char c, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char c) const;
  void MakeUpper();
  void MakeLower();
  void TrimLeft();
  void TrimRight();

  // printf formatting; texts go in as (LPCTSTR) conversions.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  BOOL LoadString(UINT id);

  // Direct access to a buffer of at least `minLength` characters; ReleaseBuffer(-1) takes
  // the length from the terminating zero.
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  // This overload is needed because the class converts to const char*: without it, comparing with
  // a literal would compare two addresses instead of the texts.
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const CString& a, const char* b) { return a.s_ != (b ? b : ""); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

 private:
  // May contain zero bytes. The operators compare the whole content, while Compare, CompareNoCase
  // and the pointer conversion see the text up to the first zero.
  std::string s_;
};

using LPCTSTR = const char*;
using LPTSTR = char*;
