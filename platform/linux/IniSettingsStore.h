#pragma once
// The settings store as an ordered INI file. Every call reads the file afresh (nothing caches
// settings) and every write replaces it atomically. A file that can't be parsed is set aside as
// "<name>.bad" and reading goes on as if it were empty, so a damaged file never stops the program.
#include <filesystem>

#include "platform/IniDocument.h"
#include "platform/SettingsStore.h"

namespace quorin {

class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(std::filesystem::path file);
    // $XDG_CONFIG_HOME/Korvela Quorin/settings.ini, ~/.config when unset.
    static std::filesystem::path DefaultPath();

    std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) override;
    void WriteSetting(std::string_view section, std::string_view key, std::string_view value) override;
    SettingPairs ReadSection(std::string_view section) override;
    void DeleteSection(std::string_view section) override;

    const std::filesystem::path& path() const { return file_; }
    // The last write failure, empty when every write worked.
    const std::string& lastError() const { return lastError_; }

private:
    IniDocument load();
    void save(const IniDocument& doc);

    std::filesystem::path file_;
    std::string lastError_;
};

}  // namespace quorin
