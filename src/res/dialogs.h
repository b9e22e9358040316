/*
 * Declares the dialog templates whose addresses the resource table holds.
 */
#pragma once

#include "platform/winapi.h"

extern const DLGTEMPLATE kPlayerDialog;
extern const DLGTEMPLATE kSplashDialog;
extern const DLGTEMPLATE kDiscInfoDialog;
extern const DLGTEMPLATE kSettingsDialog;
extern const DLGTEMPLATE kAboutDialog;
