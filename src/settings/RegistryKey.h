// The program's way into the registry: walk down from a root one key at a time, then
// read or write string values of the key reached.
#pragma once

#include "platform/winapi.h"

class CRegistryKey {
 public:
  CRegistryKey();
  ~CRegistryKey();
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  BOOL SetRoot(HKEY hRoot);
  BOOL OpenSubKey(const char* lpszName, BOOL bCreate);
  // The value's text in the buffer shared by every object, or the absent marker "ERROR".
  const char* QueryString(const char* lpszName);
  BOOL SetString(const char* lpszName, const char* lpszValue);
  LONG Close();

  // The text QueryString gives for a value it could not read.
  static const char* const ABSENT;
  static BOOL IsAbsent(const char* lpszText) { return lpszText == ABSENT; }

  HKEY m_hKey;
  HKEY m_hNewKey;
  HKEY m_hLastKey;
  HKEY m_hRoot;

 private:
  // A walk stops at its first failed step: nothing is opened, created, read or written
  // above the full path it names.
  BOOL m_bWalkFailed;
};
