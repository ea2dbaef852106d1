#pragma once
// The do-not-scan list as one Scan command reads it: the values of section "ExcludeS", applied
// only when the switch ExScan (default "1") is exactly "1". Beside it, the program's own folders,
// which are never walked whatever the list says.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace quorin {

struct ScanExclusion {
    bool active = false;
    std::vector<std::string> folders;  // stored texts such as "C:\WINDOWS\"
    // Real paths of the Data folder and the settings folder. They are matched by real path, byte
    // for byte, so a folder that differs from them only by case is still walked.
    std::vector<std::filesystem::path> ownFolders = {};

    static ScanExclusion Read(SettingsStore& settings);
    // Whole text against whole text, case told apart: the caller passes the upper-cased folder.
    bool Excludes(std::string_view storedFolder) const;
    // The entries that can leave out a folder of drive `drivePath` ("C:"), each once, in list
    // order: none when the switch is off. An entry of another drive, without the closing "\" or
    // with lower-case letters never equals a stored folder, so it leaves nothing out.
    std::vector<std::string> InForce(std::string_view drivePath) const;
};

}  // namespace quorin
