#pragma once

// The genres offered by the CD Info dialog, in the order they are added.
extern const char* const g_aszGenres[];
extern const int g_nGenres;
