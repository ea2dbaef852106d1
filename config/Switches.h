#pragma once
// The two ways a switch of section "Settings" is read. The exclusion switches count only when
// they are exactly "1"; the trace switches and the dialog's check boxes read a whole number.
#include <string_view>

#include "platform/SettingsStore.h"

namespace quorin {

// Only a whole number 0 turns a switch off; any other number, and a text that is no whole number,
// leave it on, as the dialog shows such a value checked. Blanks around the number and one sign
// are accepted.
bool WholeNumberSwitchOn(std::string_view stored);

// The stored value of `key` read as a whole number (a missing one is on unless `whenMissing` says
// otherwise), or compared with "1" exactly (missing: "1").
bool ReadWholeNumberSwitch(SettingsStore& settings, std::string_view key, bool whenMissing = true);
bool ReadExactlyOneSwitch(SettingsStore& settings, std::string_view key);

}  // namespace quorin
