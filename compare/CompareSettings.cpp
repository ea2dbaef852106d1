/*
 * Read builds the comparison's switches and exclusion list from the settings store, and IsExcluded
 * checks folders against the list Read filled.
 */
#include "compare/CompareSettings.h"

#include "config/ExclusionLists.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"

namespace quorin {

CompareSettings CompareSettings::Read(SettingsStore& settings) {
    CompareSettings out;
    out.sizeChanges = ReadWholeNumberSwitch(settings, kSizeChangesKey);
    out.dateChanges = ReadWholeNumberSwitch(settings, kDateChangesKey);
    out.modeChanges = ReadWholeNumberSwitch(settings, kModeChangesKey);
    // The only switch given an explicit false, in line with statusChanges defaulting off.
    out.statusChanges = ReadWholeNumberSwitch(settings, kStatusChangesKey, false);
    out.movedFiles = ReadWholeNumberSwitch(settings, kMovedFilesKey);
    const ExclusionEntries locations = ReadEntries(settings, kTraceListSection);
    // The list is read either way, but kept only while the ExTrack switch passes this check.
    if (ReadExactlyOneSwitch(settings, kExTrackKey))
        for (const std::string& location : locations)
            // An empty value would begin every folder and silence the whole comparison.
            if (!location.empty()) out.excluded.push_back(location);
    return out;
}

bool CompareSettings::IsExcluded(std::string_view folder) const {
    for (const std::string& location : excluded)
        if (folder.starts_with(location)) return true;
    // With ExTrack off the list is empty, so every folder is compared.
    return false;
}

}  // namespace quorin
