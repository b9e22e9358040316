// The class library, as the program includes it.
#pragma once

#include "afx/app.h"
#include "afx/controls.h"
#include "afx/ddx.h"
#include "afx/dialog.h"
#include "afx/gdi.h"
#include "afx/string.h"
#include "afx/wnd.h"
#include "platform/winapi.h"
