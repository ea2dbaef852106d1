#pragma once
// The per-user settings store: text values addressed by section and key. Sections keep their keys
// in the order they were first written, which ReadSection gives back.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Result.h"

namespace quorin {

inline constexpr std::string_view kAppName = "Korvela Quorin";

using SettingPairs = std::vector<std::pair<std::string, std::string>>;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) = 0;
    // A write that could not reach the store fails with a reason a user can read.
    virtual Status WriteSetting(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual SettingPairs ReadSection(std::string_view section) = 0;
    virtual Status DeleteSection(std::string_view section) = 0;
    // Replaces a whole section in one write: these entries in this order, the section made anew at
    // the end; an empty list leaves no section.
    virtual Status WriteSection(std::string_view section, const SettingPairs& entries) = 0;
    // Runs `edit` as one change: what it reads through the store it is given is what the store
    // holds, no other program writes between its reads and its writes, and its writes land together,
    // or none of them when it fails. `edit` works only through the store it is given.
    virtual Status Change(const std::function<Status(SettingsStore&)>& edit) = 0;
    // The folder the settings file lies in, empty when the settings are not kept in a file.
    virtual std::filesystem::path Folder() const { return {}; }
};

}  // namespace quorin
