#pragma once
// The drives of the daily SnapShot: the values of the settings section "Scheduled", one key per
// drive (drive1=C, drive2=D ...; the key names are free), in the order written. Drive C: when the
// section names none.
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace quorin::cli {

inline constexpr const char* kScheduledSection = "Scheduled";

std::vector<std::string> ScheduledDrives(SettingsStore& settings);

}  // namespace quorin::cli
