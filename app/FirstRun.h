#pragma once
// The settings that the first start of the program writes, once.
#include <functional>

#include "platform/SettingsStore.h"

namespace quorin {

// When "FirstRun" of section "Settings" reads exactly "YES" (a missing key counts as "YES"):
// writes "1" under SizeChanges, DateChanges, ExScan, ExTrack and ModeChanges, in this order, then runs
// writeExclusionLists (the default do-not-scan and do-not-trace lists), then "NO" under FirstRun.
// Returns whether the defaults were written.
// keepStored: the file was salvaged from damage, which can lose FirstRun along with other lines;
// what survived is the user's, so a switch already stored keeps its value (the caller's
// writeExclusionLists likewise leaves a stored list alone).
bool ApplyFirstRunDefaults(SettingsStore& settings, const std::function<void()>& writeExclusionLists,
                           bool keepStored = false);

}  // namespace quorin
