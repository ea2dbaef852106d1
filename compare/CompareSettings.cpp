#include "compare/CompareSettings.h"

#include <optional>

namespace quorin {

namespace {

// A switch is stored as a whole number in text; surrounding blanks and a sign are accepted.
std::optional<bool> nonZero(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        any = any || c != '0';
    }
    return any;
}

// A value that is not a whole number leaves the trace on, as the Settings dialog shows it checked.
bool traceSwitch(SettingsStore& settings, std::string_view key) {
    return nonZero(settings.ReadSetting("Settings", key, "1")).value_or(true);
}

}  // namespace

CompareSettings CompareSettings::Read(SettingsStore& settings) {
    CompareSettings out;
    out.sizeChanges = traceSwitch(settings, "SizeChanges");
    out.dateChanges = traceSwitch(settings, "DateChanges");
    const SettingPairs locations = settings.ReadSection("ExcludeT");
    if (settings.ReadSetting("Settings", "ExTrack", "1") == "1")
        for (const auto& [key, value] : locations)
            // An empty value would begin every folder and silence the whole comparison.
            if (!value.empty()) out.excluded.push_back(value);
    return out;
}

bool CompareSettings::IsExcluded(std::string_view folder) const {
    for (const std::string& location : excluded)
        if (folder.starts_with(location)) return true;
    return false;
}

}  // namespace quorin
