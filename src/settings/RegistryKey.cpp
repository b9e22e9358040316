/*
 * Walks down the registry one key at a time and reads or writes string values of the key it
 * reaches. SetRoot starts a walk, OpenSubKey replaces the current key with a child, and
 * QueryString and SetString act on the current one. The first failed step sets a flag that makes
 * every later step, read and write fail until SetRoot clears it, so callers may chain the steps
 * and ignore their results. After Close, too, a new SetRoot is needed before the object does
 * anything.
 */
#include "settings/RegistryKey.h"

#include <cstring>

namespace {
// A successful QueryString overwrites the text of the one before it, whichever object made it, so
// callers copy the text before they query again.
char g_szRegBuffer[256];
}

const char* const CRegistryKey::ABSENT = "ERROR";

CRegistryKey::CRegistryKey()
    : m_hKey(HKEY_LOCAL_MACHINE), m_hNewKey(NULL), m_hLastKey(HKEY_LOCAL_MACHINE), m_hRoot(HKEY_LOCAL_MACHINE),
      m_bWalkFailed(FALSE) {}

CRegistryKey::~CRegistryKey() {
  if (m_hLastKey) RegCloseKey(m_hLastKey);
  RegCloseKey(m_hRoot);
}

BOOL CRegistryKey::SetRoot(HKEY hRoot) {
  if (m_hLastKey) RegCloseKey(m_hLastKey);
  m_hKey = m_hLastKey = m_hRoot = hRoot;
  m_bWalkFailed = FALSE;
  return TRUE;
}

BOOL CRegistryKey::OpenSubKey(const char* lpszName, BOOL bCreate) {
  if (m_bWalkFailed || !m_hKey) return FALSE;
  LONG lResult;
  if (!bCreate) {
    lResult = RegOpenKeyExA(m_hKey, lpszName, 0, KEY_ALL_ACCESS, &m_hNewKey);
  } else {
    char szClass[] = "String";
    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof(SECURITY_ATTRIBUTES);
    sa.lpSecurityDescriptor = NULL;
    sa.bInheritHandle = FALSE;
    DWORD dwDisposition;
    lResult = RegCreateKeyExA(m_hKey, lpszName, 0, szClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &sa, &m_hNewKey,
                              &dwDisposition);
  }
  if (lResult != ERROR_SUCCESS) {
    m_bWalkFailed = TRUE;
    return FALSE;
  }
  // Only the deepest key reached stays open.
  RegCloseKey(m_hKey);
  m_hKey = m_hLastKey = m_hNewKey;
  return TRUE;
}

const char* CRegistryKey::QueryString(const char* lpszName) {
  if (m_bWalkFailed || !m_hKey) return ABSENT;
  DWORD dwType = 0, dwSize = 0;
  // Without a buffer this call finds out whether the value can be read at all; the size it gives
  // is replaced below. A value of more than 256 bytes fails the second call and counts as absent.
  if (RegQueryValueExA(m_hKey, lpszName, NULL, &dwType, NULL, &dwSize) != ERROR_SUCCESS) return ABSENT;
  dwSize = sizeof(g_szRegBuffer);
  if (RegQueryValueExA(m_hKey, lpszName, NULL, &dwType, reinterpret_cast<LPBYTE>(g_szRegBuffer), &dwSize) != ERROR_SUCCESS)
    return ABSENT;
  // The text ends inside the buffer: 255 characters at most.
  if (dwSize >= sizeof(g_szRegBuffer)) {
    if (g_szRegBuffer[sizeof(g_szRegBuffer) - 1] != '\0') return ABSENT;
  } else {
    // Registry text may be stored without its terminator: five bytes "Green" get their zero at
    // index 5.
    g_szRegBuffer[dwSize] = '\0';
  }
  return g_szRegBuffer;
}

BOOL CRegistryKey::SetString(const char* lpszName, const char* lpszValue) {
  if (m_bWalkFailed || !m_hKey) return FALSE;
  // The size of a REG_SZ value includes the terminating zero.
  return RegSetValueExA(m_hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                        static_cast<DWORD>(strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}

LONG CRegistryKey::Close() {
  LONG lResult = RegCloseKey(m_hKey);
  m_hKey = NULL;
  m_hLastKey = NULL;
  return lResult;
}
