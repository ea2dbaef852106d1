#pragma once
// The do-not-scan list as one Scan command reads it: the values of section "ExcludeS", applied
// only when the switch ExScan (default "1") is exactly "1".
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace quorin {

struct ScanExclusion {
    bool active = false;
    std::vector<std::string> folders;  // stored texts such as "C:\WINDOWS\"

    static ScanExclusion Read(SettingsStore& settings);
    // Whole text against whole text, case told apart: the caller passes the upper-cased folder.
    bool Excludes(std::string_view storedFolder) const;
};

}  // namespace quorin
