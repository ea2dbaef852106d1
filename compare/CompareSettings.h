#pragma once
// What a comparison reports, read afresh from the settings store at the start of every comparison.
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace quorin {

struct CompareSettings {
    bool sizeChanges = true;
    bool dateChanges = true;
    bool modeChanges = true;  // permissions and owner, where both SnapShots recorded them
    // A file whose status time alone moved; only SnapShots of format 2 record it.
    bool statusChanges = false;
    bool movedFiles = true;  // a deleted and a new file that are one file show as a move
    // The do-not-trace locations in force: empty unless ExTrack is exactly "1".
    std::vector<std::string> excluded;

    static CompareSettings Read(SettingsStore& settings);

    // A folder is excluded when its text begins with a location, case included. Locations end in
    // a backslash, so C:\TEMP\ covers C:\TEMP\X\ but not C:\TEMP2\.
    bool IsExcluded(std::string_view folder) const;
};

}  // namespace quorin
