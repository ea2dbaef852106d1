/*
 * Reads "Settings" switches in two ways: a whole-number parse where only 0 means off, and an exact
 * comparison with "1".
 */
#include "config/Switches.h"

#include <charconv>

#include "config/SettingsKeys.h"

namespace quorin {

bool WholeNumberSwitchOn(std::string_view stored) {
    // A whole number may stand between blanks, as a hand-edited value often does.
    while (!stored.empty() && stored.front() == ' ') stored.remove_prefix(1);
    while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
    // std::from_chars takes a leading '-' but not '+', so the '+' is dropped here; " +0 " and "-0"
    // both read off.
    if (!stored.empty() && stored.front() == '+') stored.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // Leftover text, an empty value or a number beyond long long counts as on: "1x", "" and
    // "99999999999999999999" all return true.
    if (ec != std::errc() || end != stored.data() + stored.size()) return true;
    return value != 0;
}

bool ReadWholeNumberSwitch(SettingsStore& settings, std::string_view key, bool whenMissing) {
    // The default given to ReadSetting is "1" or "0", so a missing key goes through the same
    // parse.
    return WholeNumberSwitchOn(settings.ReadSetting(kSettingsSection, key, whenMissing ? kSwitchOn : kSwitchOff));
}

bool ReadExactlyOneSwitch(SettingsStore& settings, std::string_view key) {
    // " 1", "01" or "2" read off here, though WholeNumberSwitchOn calls each of them on.
    return settings.ReadSetting(kSettingsSection, key, kSwitchOn) == kSwitchOn;
}

}  // namespace quorin
