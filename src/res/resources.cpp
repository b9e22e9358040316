/*
 * Builds one table of dialogs, a string and the generated bitmap and icon entries on the first
 * call, then hands out its address and length. The table is static and not changed afterwards, so
 * the pointer stays good between calls.
 */
#include "res/resources.h"

#include <vector>

#include "res/dialogs.h"
#include "res/resource.h"

// Generated from the files in bitmaps/ and icons/ (their names begin with the id).
extern const RDRESOURCE kResourceFiles[];
extern const int kResourceFileCount;

const RDRESOURCE* RondiskResources(int* count) {
  static const std::vector<RDRESOURCE> table = [] {
    std::vector<RDRESOURCE> t = {
        {RT_DIALOG, IDD_PLAYER_DIALOG, &kPlayerDialog, sizeof kPlayerDialog},
        {RT_DIALOG, IDD_SPLASH, &kSplashDialog, sizeof kSplashDialog},
        {RT_DIALOG, IDD_DISCINFO, &kDiscInfoDialog, sizeof kDiscInfoDialog},
        {RT_DIALOG, IDD_SETTINGS, &kSettingsDialog, sizeof kSettingsDialog},
        {RT_DIALOG, IDD_ABOUTBOX, &kAboutDialog, sizeof kAboutDialog},
        {RT_STRING, IDS_ABOUTBOX, "&About Rondisk...", sizeof "&About Rondisk..."},
    };
    // The number of generated entries is an extern value, so they are appended at run time.
    t.insert(t.end(), kResourceFiles, kResourceFiles + kResourceFileCount);
    return t;
  }();
  *count = static_cast<int>(table.size());
  return table.data();
}
