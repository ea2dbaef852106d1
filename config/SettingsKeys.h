#pragma once
// Every section and key of the settings store, and the values the program writes. Constants only.
// The drive service keeps its own section, kDrivesSection (the letter given to each place), in
// platform/DriveInfo.h, since it lies below every other part.
#include <array>
#include <string>
#include <string_view>

#include "platform/DriveInfo.h"

namespace quorin {

inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kScanListSection = "ExcludeS";   // the do-not-scan list
inline constexpr std::string_view kTraceListSection = "ExcludeT";  // the do-not-trace list
// The folders whose files get a fingerprint of their content in a SnapShot.
inline constexpr std::string_view kFingerprintSection = "Fingerprint";

// Keys of section "Settings".
inline constexpr std::string_view kFirstRunKey = "FirstRun";
inline constexpr std::string_view kSizeChangesKey = "SizeChanges";
inline constexpr std::string_view kDateChangesKey = "DateChanges";
inline constexpr std::string_view kExScanKey = "ExScan";
inline constexpr std::string_view kExTrackKey = "ExTrack";
inline constexpr std::string_view kModeChangesKey = "ModeChanges";
// Paths shown in the stored form ("C:\USR\BIN\LS") instead of as the files' real paths; off when
// missing, and not written by the first start.
inline constexpr std::string_view kStoredNamesKey = "StoredNames";
// Off unless set: a file whose status alone moved (a new link, a chmod undone) is rarely news.
inline constexpr std::string_view kStatusChangesKey = "StatusChanges";
inline constexpr std::string_view kMovedFilesKey = "MovedFiles";
// Off unless set: every file under the Fingerprint list is hashed anew, none keeps the previous
// SnapShot's fingerprint.
inline constexpr std::string_view kRehashKey = "Rehash";
// On unless set to 0: each change says which package owns the file and whether the package manager
// explains it, where the system has a package database. Not written by the first start.
inline constexpr std::string_view kPackagesKey = "Packages";
// The folder "Save report as..." last saved into; not a switch, never written by the first start.
inline constexpr std::string_view kReportFolderKey = "ReportFolder";
// The switches in the order in which the dialog and the first start write them: the four of old
// first, in their order, then the later ones.
inline constexpr std::array<std::string_view, 6> kSwitchKeys = {kSizeChangesKey, kDateChangesKey, kExScanKey,
                                                                kExTrackKey,     kModeChangesKey, kMovedFilesKey};

// FirstRun reads "YES" until the first start has written its defaults, then "NO".
inline constexpr std::string_view kFirstRunPending = "YES";
inline constexpr std::string_view kFirstRunDone = "NO";
// A switch is stored as "1" or "0"; a missing one reads "1".
inline constexpr std::string_view kSwitchOn = "1";
inline constexpr std::string_view kSwitchOff = "0";

// The key of a list's n-th entry, from 1: "file1", "file2", ...
inline std::string ListEntryKey(std::size_t position) { return "file" + std::to_string(position); }

}  // namespace quorin
