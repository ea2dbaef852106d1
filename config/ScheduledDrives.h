#pragma once
// The drives of the daily SnapShot: the values of the settings section "Scheduled", one key per
// drive (drive1=C, drive2=D ...; the key names are free), in the order written. Drive C: when the
// section names none.
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace quorin {

inline constexpr const char* kScheduledSection = "Scheduled";

std::vector<std::string> ScheduledDrives(SettingsStore& settings);

// The letters of the drives the section names ("C", "c" and "C:" are C), each once, in order;
// none when it names none (the timer then takes C:). A value that is no letter is left out.
std::string ScheduledLetters(SettingsStore& settings);

// The section anew: drive1=C, drive2=D ... for `letters` in order; no section for none.
Status WriteScheduledLetters(SettingsStore& settings, const std::string& letters);

}  // namespace quorin
