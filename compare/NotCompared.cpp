#include "compare/NotCompared.h"

#include <algorithm>

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr const char* kExcludedFromBoth = "excluded from both scans";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && NoCaseCompare(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

NotCompared::NotCompared(const SnapshotRecords& older, const SnapshotRecords& newer) {
    std::vector<NotComparedFolder> all;
    for (const SnapshotRecords* side : {&older, &newer})
        for (const UnreadFolder& unread : side->unread)
            all.push_back({unread.put, "could not be read in the SnapShot " + side->name + ": " + unread.reason});
    const auto alsoIn = [](const SnapshotRecords& side, const std::string& put) {
        return std::any_of(side.excluded.begin(), side.excluded.end(),
                           [&put](const std::string& other) { return NoCaseCompare(other, put) == 0; });
    };
    // Most exclusions hold in both scans (the program's own folders always): said once.
    for (const std::string& put : older.excluded)
        all.push_back({put, alsoIn(newer, put) ? kExcludedFromBoth : "excluded from the scan of " + older.name});
    for (const std::string& put : newer.excluded)
        if (!alsoIn(older, put)) all.push_back({put, "excluded from the scan of " + newer.name});
    std::stable_sort(all.begin(), all.end(), [](const NotComparedFolder& a, const NotComparedFolder& b) {
        return NoCaseCompare(a.put, b.put) < 0;
    });
    // In this order a folder comes right after the folders above it.
    for (NotComparedFolder& folder : all) {
        if (folder.put.empty()) continue;  // would cover the whole drive by mistake
        if (!tops_.empty() && startsWithNoCase(folder.put, tops_.back().put)) {
            NotComparedFolder& top = tops_.back();
            if (NoCaseCompare(folder.put, top.put) == 0 && top.reason.find(folder.reason) == std::string::npos)
                top.reason += "; " + folder.reason;
            continue;
        }
        tops_.push_back(std::move(folder));
    }
}

std::vector<NotComparedFolder> NotCompared::Told() const {
    std::vector<NotComparedFolder> told;
    for (const NotComparedFolder& top : tops_)
        if (top.reason != kExcludedFromBoth) told.push_back(top);
    return told;
}

// With no top below another, the only one that can hold a folder is the last that sorts at or
// before it.
bool NotCompared::Covers(std::string_view folder) const {
    const auto after = std::upper_bound(
        tops_.begin(), tops_.end(), folder,
        [](std::string_view f, const NotComparedFolder& top) { return NoCaseCompare(f, top.put) < 0; });
    return after != tops_.begin() && startsWithNoCase(folder, std::prev(after)->put);
}

}  // namespace quorin
