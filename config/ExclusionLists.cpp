#include "config/ExclusionLists.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "config/SettingsKeys.h"
#include "store/Collation.h"

namespace quorin {

namespace {

// A folder's path as the drives know it: links resolved where the folder exists, so a pick
// through a link lands on the drive that really holds the folder.
std::filesystem::path Resolved(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path r = std::filesystem::weakly_canonical(p, ec);
    return (ec ? p : r).lexically_normal();
}

// The part of `folder` below `root`, or nullopt when `root` does not hold it; compared by whole
// names, so /mnt/data does not hold /mnt/database.
std::optional<std::filesystem::path> Below(const std::filesystem::path& root, const std::filesystem::path& folder) {
    auto r = root.begin();
    auto f = folder.begin();
    for (; r != root.end(); ++r) {
        if (r->empty()) continue;  // the empty name after a trailing separator
        if (f == folder.end() || *f != *r) return std::nullopt;
        ++f;
    }
    std::filesystem::path rest;
    for (; f != folder.end(); ++f)
        if (!f->empty()) rest /= *f;
    return rest;
}

}  // namespace

std::string EntryFromText(std::string_view text) {
    if (text.empty()) return {};
    std::string entry(text);
    if (entry.back() != '\\') entry += '\\';
    return entry;
}

bool IsListed(const ExclusionEntries& entries, std::string_view entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

std::optional<std::string> DriveForm(const std::vector<Drive>& drives, const std::filesystem::path& folder) {
    if (folder.empty() || !folder.is_absolute()) return std::nullopt;
    const std::filesystem::path target = Resolved(folder);
    const Drive* best = nullptr;
    std::filesystem::path bestRest;
    std::size_t bestDepth = 0;
    for (const Drive& d : drives) {
        // A drive that isn't mounted holds nothing: its folder belongs to the drive beneath it.
        if (!d.ready || d.mountPoint.empty()) continue;
        const std::filesystem::path root = Resolved(d.mountPoint);
        const auto rest = Below(root, target);
        if (!rest) continue;
        const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
        if (!best || depth > bestDepth) {
            best = &d;
            bestRest = *rest;
            bestDepth = depth;
        }
    }
    if (!best) return std::nullopt;
    std::string form = best->path();
    for (const auto& name : bestRest) form += '\\' + name.string();
    if (bestRest.empty()) form += '\\';
    return form;
}

std::optional<std::string> EntryFromTypedFolder(const std::vector<Drive>& drives, std::string_view text) {
    if (text.empty()) return std::string();
    if (text.front() == '/') {
        const auto form = DriveForm(drives, std::filesystem::path(text));
        if (!form) return std::nullopt;
        return EntryFromText(UpperAscii(*form));
    }
    // "X:" alone or "X:\..."; a "/" in it would make an entry that no folder path can match.
    const bool driveForm = text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
                           (text.size() == 2 || text[2] == '\\') && text.find('/') == std::string_view::npos;
    if (!driveForm) return std::nullopt;
    const std::string entry = EntryFromText(UpperAscii(std::string(text)));
    const bool listed =
        std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.letter == entry.front(); });
    if (!listed) return std::nullopt;
    return entry;
}

std::filesystem::path UserCacheFolder(const char* xdgCacheHome, const char* home) {
    if (xdgCacheHome && *xdgCacheHome) {
        std::filesystem::path p(xdgCacheHome);
        // The base directory rules say a relative value is to be ignored.
        if (p.is_absolute()) return p;
    }
    if (home && *home) return std::filesystem::path(home) / ".cache";
    return {};
}

std::filesystem::path UserCacheFolder() { return UserCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }

ExclusionEntries DefaultEntries(const std::vector<Drive>& drives, const std::filesystem::path& cacheFolder) {
    ExclusionEntries entries;
    for (const Drive& d : drives)
        if (d.type == kDriveUnknown || d.type == kDriveFixed || d.type == kDriveRamDisk)
            entries.push_back(d.path() + "\\LOST+FOUND\\");
    // Folders of the system drive whose churn would bury the changes worth tracing.
    const bool hasSystemDrive =
        std::any_of(drives.begin(), drives.end(), [](const Drive& d) { return d.letter == 'C'; });
    if (hasSystemDrive)
        for (const char* folder : {"C:\\TMP\\", "C:\\VAR\\TMP\\", "C:\\VAR\\CACHE\\", "C:\\VAR\\LOG\\"})
            entries.emplace_back(folder);
    // A drive's root already ends in "\"; the cache is never a root in practice, and a doubled
    // "\" would match nothing.
    std::string cache = UpperAscii(DriveForm(drives, cacheFolder).value_or(""));
    if (cache.empty() || cache.back() != '\\') cache += '\\';
    entries.push_back(std::move(cache));
    return entries;
}

ExclusionEntries DefaultFingerprintEntries(const std::vector<Drive>& drives) {
    ExclusionEntries entries;
    for (const char* folder : {"/etc", "/boot", "/usr/bin", "/usr/sbin", "/usr/local/bin"}) {
        const std::optional<std::string> form = DriveForm(drives, folder);
        if (!form) continue;
        // A folder that is a link to another (/usr/sbin to /usr/bin on some systems) is listed once.
        const std::string entry = EntryFromText(UpperAscii(*form));
        if (!IsListed(entries, entry)) entries.push_back(entry);
    }
    return entries;
}

ExclusionEntries ReadEntries(SettingsStore& settings, std::string_view section) {
    ExclusionEntries entries;
    for (auto& [key, value] : settings.ReadSection(section)) entries.push_back(std::move(value));
    return entries;
}

Status WriteEntries(SettingsStore& settings, std::string_view section, const ExclusionEntries& entries) {
    SettingPairs pairs;
    pairs.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) pairs.emplace_back(ListEntryKey(i + 1), entries[i]);
    return settings.WriteSection(section, pairs);
}

}  // namespace quorin
