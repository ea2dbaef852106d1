/*
 * Holds the settings in an IniDocument in memory, with no file behind it. Reads never fail. Writes
 * fail, and change nothing, only while `failure` is set. writes() counts the successful
 * WriteSetting and WriteSection calls. Change copies the whole document first and restores that
 * copy when the edit fails.
 */
#pragma once
// Test double of the settings store: the same ordered document, kept in memory.
#include "platform/IniDocument.h"
#include "platform/SettingsStore.h"

namespace quorin {

class MemorySettingsStore : public SettingsStore {
public:
    std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) override {
        return doc_.value(section, key, defaultValue);
    }
    Status WriteSetting(std::string_view section, std::string_view key, std::string_view value) override {
        // Checked before any change, so a failing write leaves the document as it was.
        if (!failure.empty()) return Status::Fail(StatusCode::Io, failure);
        doc_.set(section, key, value);
        ++writes_;
        return Status::Ok();
    }
    SettingPairs ReadSection(std::string_view section) override {
        const IniSection* s = doc_.find(section);
        return s ? s->entries : SettingPairs{};
    }
    Status DeleteSection(std::string_view section) override {
        if (!failure.empty()) return Status::Fail(StatusCode::Io, failure);
        // A delete is not counted in writes().
        doc_.remove(section);
        return Status::Ok();
    }
    Status WriteSection(std::string_view section, const SettingPairs& entries) override {
        if (!failure.empty()) return Status::Fail(StatusCode::Io, failure);
        doc_.replace(section, entries);
        ++writes_;
        return Status::Ok();
    }
    Status Change(const std::function<Status(SettingsStore&)>& edit) override {
        // A whole copy, so a failed edit undoes every write it made, though writes() keeps
        // counting them.
        const IniDocument before = doc_;
        Status edited = edit(*this);
        if (!edited) doc_ = before;
        return edited;
    }

    int writes() const { return writes_; }
    // When set, every write fails with this reason and changes nothing.
    std::string failure;

private:
    IniDocument doc_;
    int writes_ = 0;
};

}  // namespace quorin
