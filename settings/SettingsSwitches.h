#pragma once
// The four switches of section "Settings" that the Settings dialog edits.
#include <array>
#include <string_view>

namespace quorin {

inline constexpr std::string_view kSettingsSection = "Settings";
// The order in which the dialog reads and writes them.
inline constexpr std::array<std::string_view, 4> kSwitchKeys = {"SizeChanges", "DateChanges", "ExScan", "ExTrack"};

// The state a stored value gives its check box: only a whole number 0 clears it. Any other number
// and a text that is no whole number leave the box as designed, checked.
bool SwitchChecked(std::string_view stored);

}  // namespace quorin
