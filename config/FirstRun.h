#pragma once
// The settings that the first program to need them writes, once: the window's first start, or the
// first scan from the command line.
#include <filesystem>
#include <vector>

#include "platform/DriveInfo.h"
#include "platform/SettingsStore.h"

namespace quorin {

// Whether "FirstRun" of section "Settings" reads exactly "YES" (a missing key counts as "YES").
bool FirstRunPending(SettingsStore& settings);

// When FirstRun is pending, in one change of the store (so two programs starting at once write
// them once): "1" under SizeChanges, DateChanges, ExScan, ExTrack, ModeChanges and MovedFiles, in this order,
// then the default do-not-scan and do-not-trace lists (DefaultEntries of `drives` and
// `cacheFolder`) and the default Fingerprint list (DefaultFingerprintEntries), then "NO" under
// FirstRun. Returns whether the defaults were written.
// A switch or a list already stored keeps its value when FirstRun is missing (it was written by
// hand, not by a program), and when keepStored: the file was salvaged from damage, which can lose
// FirstRun along with other lines, and what survived is the user's. A stored "YES" asks for them all.
Result<bool> WriteFirstRunDefaults(SettingsStore& settings, const std::vector<Drive>& drives,
                                   const std::filesystem::path& cacheFolder, bool keepStored = false);

}  // namespace quorin
