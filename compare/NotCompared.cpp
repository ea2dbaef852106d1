#include "compare/NotCompared.h"

#include <algorithm>

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr const char* kExcludedFromBoth = "excluded from both scans";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && NoCaseCompare(text.substr(0, prefix.size()), prefix) == 0;
}

bool lessNoCase(std::string_view a, std::string_view b) { return NoCaseCompare(a, b) < 0; }

}  // namespace

NotCompared::NotCompared(const SnapshotRecords& older, const SnapshotRecords& newer) : sides_{&older, &newer} {
    Follow();
}

void NotCompared::Follow() {
    for (std::size_t side = 0; side < 2; ++side) {
        const SnapshotRecords& records = *sides_[side];
        for (; unreadTaken_[side] < records.unread.size(); ++unreadTaken_[side])
            Cover(records.unread[unreadTaken_[side]].put);
        for (; excludedTaken_[side] < records.excluded.size(); ++excludedTaken_[side])
            Cover(records.excluded[excludedTaken_[side]]);
    }
}

// A folder below a top adds nothing; a new top takes the place of those below it, which sort right
// after it.
void NotCompared::Cover(const std::string& put) {
    if (put.empty()) return;  // would cover the whole drive by mistake
    if (Covers(put)) return;
    auto at = std::lower_bound(tops_.begin(), tops_.end(), put,
                               [](const std::string& top, const std::string& p) { return lessNoCase(top, p); });
    auto below = at;
    while (below != tops_.end() && startsWithNoCase(*below, put)) ++below;
    at = tops_.erase(at, below);
    tops_.insert(at, put);
}

// The reasons need both records whole: an exclusion the newer scan shares may come late.
std::vector<NotComparedFolder> NotCompared::Tops() const {
    const SnapshotRecords& older = *sides_[0];
    const SnapshotRecords& newer = *sides_[1];
    std::vector<NotComparedFolder> all;
    for (const SnapshotRecords* side : sides_)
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
    std::stable_sort(all.begin(), all.end(),
                     [](const NotComparedFolder& a, const NotComparedFolder& b) { return lessNoCase(a.put, b.put); });
    // In this order a folder comes right after the folders above it.
    std::vector<NotComparedFolder> tops;
    for (NotComparedFolder& folder : all) {
        if (folder.put.empty()) continue;
        if (!tops.empty() && startsWithNoCase(folder.put, tops.back().put)) {
            NotComparedFolder& top = tops.back();
            if (NoCaseCompare(folder.put, top.put) == 0 && top.reason.find(folder.reason) == std::string::npos)
                top.reason += "; " + folder.reason;
            continue;
        }
        tops.push_back(std::move(folder));
    }
    return tops;
}

std::vector<NotComparedFolder> NotCompared::Told() const {
    std::vector<NotComparedFolder> told;
    for (NotComparedFolder& top : Tops())
        if (top.reason != kExcludedFromBoth) told.push_back(std::move(top));
    return told;
}

// With no top below another, the only one that can hold a folder is the last that sorts at or
// before it.
bool NotCompared::Covers(std::string_view folder) const {
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), folder,
                                        [](std::string_view f, const std::string& top) { return lessNoCase(f, top); });
    return after != tops_.begin() && startsWithNoCase(folder, *std::prev(after));
}

}  // namespace quorin
