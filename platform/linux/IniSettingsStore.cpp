#include "platform/linux/IniSettingsStore.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/linux/AtomicFile.h"

namespace quorin {

IniSettingsStore::IniSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path IniSettingsStore::DefaultPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / std::string(kAppName) / "settings.ini";
}

IniDocument IniSettingsStore::load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return IniDocument();
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (auto doc = IniDocument::Parse(buffer.str())) return *doc;
    std::error_code ec;
    std::filesystem::path bad = file_;
    bad += ".bad";
    std::filesystem::rename(file_, bad, ec);
    return IniDocument();
}

void IniSettingsStore::save(const IniDocument& doc) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    Status written = WriteFileAtomically(file_, doc.Print());
    lastError_ = written.ok() ? std::string() : written.message();
}

std::string IniSettingsStore::ReadSetting(std::string_view section, std::string_view key,
                                          std::string_view defaultValue) {
    const IniDocument doc = load();
    if (const IniSection* s = doc.find(section)) {
        for (const auto& [k, v] : s->entries)
            if (k == key) return v;
    }
    return std::string(defaultValue);
}

void IniSettingsStore::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
    IniDocument doc = load();
    doc.set(section, key, value);
    save(doc);
}

SettingPairs IniSettingsStore::ReadSection(std::string_view section) {
    const IniDocument doc = load();
    const IniSection* s = doc.find(section);
    return s ? s->entries : SettingPairs{};
}

void IniSettingsStore::DeleteSection(std::string_view section) {
    IniDocument doc = load();
    if (!doc.find(section)) return;
    doc.remove(section);
    save(doc);
}

}  // namespace quorin
