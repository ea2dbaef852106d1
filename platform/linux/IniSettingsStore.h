#pragma once
// The settings store as an ordered INI file. Every call reads the file afresh (nothing caches
// settings) and every write replaces it atomically. Writes hold the lock of "<name>.lock" beside it
// while they read, change and replace the file, so two programs writing at once each keep what the
// other wrote. A file that can't be parsed is set aside as
// "<name>.bad-<date and time>" (never overwriting an earlier one) and what parses of it is written
// back, so a damaged file never stops the program and loses only its broken lines.
#include <filesystem>
#include <functional>

#include "platform/IniDocument.h"
#include "platform/SettingsStore.h"

namespace quorin {

class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(std::filesystem::path file);
    // $XDG_CONFIG_HOME/Korvela Quorin/settings.ini, ~/.config when unset.
    static std::filesystem::path DefaultPath();

    std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) override;
    Status WriteSetting(std::string_view section, std::string_view key, std::string_view value) override;
    SettingPairs ReadSection(std::string_view section) override;
    Status DeleteSection(std::string_view section) override;
    Status WriteSection(std::string_view section, const SettingPairs& entries) override;
    Status Change(const std::function<Status(SettingsStore&)>& edit) override;
    std::filesystem::path Folder() const override { return file_.parent_path(); }

    const std::filesystem::path& path() const { return file_; }
    // Reads the file once; when it was damaged and set aside since the last call, where it now lies
    // (so the user can be told), else an empty path.
    std::filesystem::path CheckDamage();
    // Reads the file once; what the user is told of damage found since the last call: where the
    // file was set aside, or, once per store, why it could not be. Empty when there is nothing.
    std::string TakeDamageNotice();
    // What the user is told of a damaged file set aside at `setAside`.
    static std::string DamageNotice(const std::filesystem::path& setAside);
    // The last write failure, empty when every write worked.
    const std::string& lastError() const { return lastError_; }

private:
    // `locked`: the caller holds the lock, so a damaged file may be set aside at once.
    IniDocument load(bool locked = false);
    Status save(const IniDocument& doc);
    // Under the lock: reads the file, runs `change` on it and writes it back when it changed.
    Status update(const std::function<Status(IniDocument&)>& change);
    std::filesystem::path lockPath() const;

    std::filesystem::path file_;
    std::string lastError_;
    std::filesystem::path setAside_;
    std::string stuck_;       // why a damaged file could not be set aside, until told
    bool stuckTold_ = false;  // it stays damaged, so it is told once
};

}  // namespace quorin
