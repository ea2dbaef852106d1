/*
 * Keeps settings in an INI file that each read parses afresh. Every change goes through update,
 * which takes the lock file, reloads the file under it, applies the edit and writes back only when
 * the printed text differs. load handles damage: it sets a damaged file aside and saves what
 * Salvage recovers. setAside_ and stuck_ carry that outcome until CheckDamage or TakeDamageNotice
 * hands it out. DocumentSettings lets one Change callback make several edits to the one locked
 * document.
 */
#include "platform/linux/IniSettingsStore.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

namespace quorin {

namespace {

// The store that a change works through: the document read under the lock.
class DocumentSettings : public SettingsStore {
public:
    // Edits change only the caller's document and are saved when update writes it back. Reads see
    // edits made earlier in the same Change.
    explicit DocumentSettings(IniDocument& doc) : doc_(doc) {}
    std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) override {
        return doc_.value(section, key, defaultValue);
    }
    Status WriteSetting(std::string_view section, std::string_view key, std::string_view value) override {
        doc_.set(section, key, value);
        return Status::Ok();
    }
    SettingPairs ReadSection(std::string_view section) override {
        const IniSection* s = doc_.find(section);
        return s ? s->entries : SettingPairs{};
    }
    Status DeleteSection(std::string_view section) override {
        doc_.remove(section);
        return Status::Ok();
    }
    Status WriteSection(std::string_view section, const SettingPairs& entries) override {
        doc_.replace(section, entries);
        return Status::Ok();
    }
    // A nested Change runs on the same document, so it takes no second lock.
    Status Change(const std::function<Status(SettingsStore&)>& edit) override { return edit(*this); }

private:
    IniDocument& doc_;
};

}  // namespace

IniSettingsStore::IniSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

// For example, settings.ini gives settings.ini.lock in the same folder.
std::filesystem::path IniSettingsStore::lockPath() const {
    std::filesystem::path lock = file_;
    lock += ".lock";
    return lock;
}

std::filesystem::path IniSettingsStore::DefaultPath() {
    std::filesystem::path base;
    // An empty variable counts as unset. With neither variable set, the system temp folder is
    // used.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / std::string(kAppName) / "settings.ini";
}

IniDocument IniSettingsStore::load(bool locked) {
    std::ifstream in(file_, std::ios::binary);
    // A file that is missing or can't be opened reads as an empty document.
    if (!in) return IniDocument();
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    if (auto doc = IniDocument::Parse(buffer.str())) return *doc;
    if (!locked) {
        // Setting it aside is a write: under the lock, and only when it is still damaged then.
        // Without the lock (a folder that can't be written) the move fails below and says why.
        if (Result<FileLock> lock = FileLock::AcquireWaiting(lockPath())) return load(true);
    }
    // The damaged file is kept under a dated name that no later damage reuses, and what parses of
    // it (drive letters, lists) goes on in a fresh file.
    IniDocument salvaged = IniDocument::Salvage(buffer.str());
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H%M%S", &local);
    // Tries name.bad-<stamp>, then -2 and so on up to -999. RenameNoReplace fails on an existing
    // target, so a taken name moves on to the next number. A failure while the target is absent
    // means the file can't be moved at all.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path bad = file_;
        bad += ".bad-" + std::string(stamp) + (n == 1 ? std::string() : "-" + std::to_string(n));
        Status moved = RenameNoReplace(file_, bad);
        if (moved) {
            setAside_ = bad;
            break;
        }
        std::error_code ec;
        if (!std::filesystem::exists(bad, ec)) {
            // Can't move it (a folder that can't be written): leave it, read what parses, and say so.
            if (!stuckTold_) stuck_ = moved.message();
            return salvaged;
        }
    }
    // The salvaged document is written back only after the damaged file is out of the way. If all
    // 999 names are taken, nothing is moved or saved.
    if (!setAside_.empty()) (void)save(salvaged);
    return salvaged;
}

std::string IniSettingsStore::DamageNotice(const std::filesystem::path& setAside) {
    return "The settings file was damaged. It was set aside as " + setAside.string() +
           ", and what could be read of it was kept.";
}

std::string IniSettingsStore::TakeDamageNotice() {
    // A set-aside notice goes before a stuck one. stuck_ is emptied once told, and stuckTold_
    // keeps load from filling it again.
    if (const auto setAside = CheckDamage(); !setAside.empty()) return DamageNotice(setAside);
    if (stuck_.empty()) return {};
    stuckTold_ = true;
    return "The settings file " + file_.string() + " is damaged and can't be set aside (" + std::exchange(stuck_, {}) +
           "). What could be read of it is used.";
}

// Also returns a path set aside by any earlier read or write, then clears it so each damage is
// reported once.
std::filesystem::path IniSettingsStore::CheckDamage() {
    (void)load();
    return std::exchange(setAside_, {});
}

Status IniSettingsStore::save(const IniDocument& doc) {
    std::error_code ec;
    // A folder that can't be created is not reported here; the atomic write then fails, and its
    // message becomes lastError_.
    std::filesystem::create_directories(file_.parent_path(), ec);
    Status written = WriteFileAtomically(file_, doc.Print());
    lastError_ = written.ok() ? std::string() : written.message();
    return written;
}

std::string IniSettingsStore::ReadSetting(std::string_view section, std::string_view key,
                                          std::string_view defaultValue) {
    return load().value(section, key, defaultValue);
}

Status IniSettingsStore::update(const std::function<Status(IniDocument&)>& change) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    Result<FileLock> lock = FileLock::AcquireWaiting(lockPath());
    // Without the lock, nothing is read or written.
    if (!lock) {
        lastError_ = lock.status().message();
        return lock.status();
    }
    // Read again under the lock: what another program wrote since stays.
    IniDocument doc = load(true);
    const std::string before = doc.Print();
    // A failing edit leaves the file and lastError_ as they were.
    if (Status changed = change(doc); !changed) return changed;
    // Comparing the printed text skips the write when an edit changes nothing, such as setting a
    // key to the value it already has.
    if (doc.Print() == before) {
        lastError_.clear();
        return Status::Ok();
    }
    return save(doc);
}

Status IniSettingsStore::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
    return update([&](IniDocument& doc) {
        doc.set(section, key, value);
        return Status::Ok();
    });
}

SettingPairs IniSettingsStore::ReadSection(std::string_view section) {
    const IniDocument doc = load();
    const IniSection* s = doc.find(section);
    return s ? s->entries : SettingPairs{};
}

Status IniSettingsStore::DeleteSection(std::string_view section) {
    return update([&](IniDocument& doc) {
        doc.remove(section);
        return Status::Ok();
    });
}

Status IniSettingsStore::WriteSection(std::string_view section, const SettingPairs& entries) {
    return update([&](IniDocument& doc) {
        doc.replace(section, entries);
        return Status::Ok();
    });
}

Status IniSettingsStore::Change(const std::function<Status(SettingsStore&)>& edit) {
    // All edits of one Change land in one write under one lock, and a failing edit writes none of
    // them.
    return update([&](IniDocument& doc) {
        DocumentSettings settings(doc);
        return edit(settings);
    });
}

}  // namespace quorin
