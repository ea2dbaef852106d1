/*
 * Copies each run of same-named files and pairs an older run with a newer one. Identical rows pair
 * first and the rest pair in order, matching by real name only when every file on both sides
 * carries details. The pairs come out sorted by older index; the leftovers are the deleted and new
 * files.
 */
#include "compare/TwinPairs.h"

#include <algorithm>

namespace quorin {

void FileRun::Add(const SnapshotFile& file) {
    // Slots are reused from earlier runs, and one is appended only when this run outgrows every
    // earlier run.
    if (size_ == files_.size()) files_.emplace_back();
    Owned& owned = files_[size_++];
    owned.name.assign(file.name);
    owned.size.assign(file.size);
    owned.modified.assign(file.modified);
    owned.detailed = file.detailed;
    owned.realName.assign(file.detail.name);
    owned.mode = file.detail.mode;
    owned.uid = file.detail.uid;
    owned.gid = file.detail.gid;
}

SnapshotFile FileRun::operator[](std::size_t i) const {
    const Owned& owned = files_[i];
    SnapshotFile file{owned.name, owned.size, owned.modified, owned.detailed, {}};
    file.detail = {owned.realName, owned.mode, owned.uid, owned.gid};
    return file;
}

namespace {

bool allDetailed(const FileRun& files) {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].detailed) return false;
    return true;
}

}  // namespace

TwinPairing PairTwins(const FileRun& older, const FileRun& newer) {
    // A single undetailed file on either side turns real-name matching off for the whole run.
    const bool byRealName = allDetailed(older) && allDetailed(newer);
    std::vector<bool> olderTaken(older.size()), newerTaken(newer.size());
    TwinPairing out;
    // Each unpaired older file takes the first unpaired newer file that matches, so the second,
    // match-anything pass only sees files the exact pass left.
    const auto pairWhere = [&](auto matches) {
        for (std::size_t i = 0; i < older.size(); ++i) {
            if (olderTaken[i]) continue;
            const SnapshotFile a = older[i];
            for (std::size_t k = 0; k < newer.size(); ++k) {
                if (newerTaken[k]) continue;
                const SnapshotFile b = newer[k];
                if (byRealName && a.detail.name != b.detail.name) continue;
                if (!matches(a, b)) continue;
                olderTaken[i] = newerTaken[k] = true;
                out.pairs.emplace_back(i, k);
                break;
            }
        }
    };
    pairWhere(
        [](const SnapshotFile& a, const SnapshotFile& b) { return a.size == b.size && a.modified == b.modified; });
    pairWhere([](const SnapshotFile&, const SnapshotFile&) { return true; });
    // The two passes add pairs out of older order, for example (1,0) in the first and (0,1) in the
    // second.
    std::sort(out.pairs.begin(), out.pairs.end());
    for (std::size_t i = 0; i < older.size(); ++i)
        if (!olderTaken[i]) out.olderAlone.push_back(i);
    for (std::size_t k = 0; k < newer.size(); ++k)
        if (!newerTaken[k]) out.newerAlone.push_back(k);
    return out;
}

}  // namespace quorin
