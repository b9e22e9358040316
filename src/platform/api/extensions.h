// What the platform offers beyond the Win32 names, for the class library and the process
// start. Kept few and named with the Rd prefix so they are never mistaken for Win32.
#pragma once

#include "platform/api/types.h"
#include "platform/api/user.h"

// One resource of a module: a bitmap or icon file's bytes, a dialog template, a string.
struct RDRESOURCE {
  LPCSTR type;  // RT_BITMAP, RT_GROUP_ICON, RT_DIALOG, RT_STRING
  UINT id;
  const void* data;  // file bytes; a DLGTEMPLATE*; a zero-terminated text
  DWORD size;
};

// The process start registers the program's resources as the main module before
// AfxWinMain; GetModuleHandleA(NULL) then names that module.
HINSTANCE RdRegisterModule(LPCSTR windowsPath, const RDRESOURCE* resources, int count);

// The stack of running modal loops: the top is the window that takes the user's input.
// DoModal, MessageBoxA and TrackPopupMenu each hold an entry while their loop runs.
void RdEnterModalLoop(HWND window);
void RdLeaveModalLoop(HWND window);
