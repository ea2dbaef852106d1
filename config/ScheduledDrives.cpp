/*
 * Reads the "Scheduled" section in two ways and writes it back. ScheduledDrives keeps each
 * non-empty value as it is stored. ScheduledLetters turns the values into distinct capital
 * letters. WriteScheduledLetters replaces the section with numbered keys.
 */
#include "config/ScheduledDrives.h"

namespace quorin {

std::vector<std::string> ScheduledDrives(SettingsStore& settings) {
    std::vector<std::string> drives;
    for (const auto& [key, value] : settings.ReadSection(kScheduledSection))
        if (!value.empty()) drives.push_back(value);
    // The result is never empty, unlike ScheduledLetters, which returns "" for the same section.
    if (drives.empty()) drives.emplace_back("C");
    return drives;
}

std::string ScheduledLetters(SettingsStore& settings) {
    std::string letters;
    for (const auto& [key, value] : settings.ReadSection(kScheduledSection)) {
        // Only "x" or "x:" pass this test, so "CD" or "C1" is skipped; the next lines turn "d:"
        // into D and drop a D already taken.
        if (value.empty() || value.size() > 2 || (value.size() == 2 && value[1] != ':')) continue;
        char c = value[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z' && letters.find(c) == std::string::npos) letters += c;
    }
    return letters;
}

Status WriteScheduledLetters(SettingsStore& settings, const std::string& letters) {
    SettingPairs entries;
    for (const char letter : letters)
        entries.emplace_back("drive" + std::to_string(entries.size() + 1), std::string(1, letter));
    return settings.WriteSection(kScheduledSection, entries);
}

}  // namespace quorin
