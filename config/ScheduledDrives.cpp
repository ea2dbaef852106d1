#include "cli/ScheduledDrives.h"

namespace quorin::cli {

std::vector<std::string> ScheduledDrives(SettingsStore& settings) {
    std::vector<std::string> drives;
    for (const auto& [key, value] : settings.ReadSection(kScheduledSection))
        if (!value.empty()) drives.push_back(value);
    if (drives.empty()) drives.emplace_back("C");
    return drives;
}

}  // namespace quorin::cli
