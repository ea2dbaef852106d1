/*
 * Loads the fingerprints recorded in the drive's last listed SnapShot into a map keyed by folder
 * path and name. Find hands one back only when inode, size, modified and status-change times all
 * match the file. Any failure in Load leaves the map empty, so every file gets hashed.
 */
#include "scan/PriorFingerprints.h"

#include "store/SnapshotReader.h"
#include "store/SnapshotRecord.h"

namespace quorin {

namespace {

// For rel "a/b" and name "c" the key is "a/b/c"; the root's rel "" gives "/c".
std::string keyOf(std::string_view rel, std::string_view name) {
    std::string key;
    key.reserve(rel.size() + 1 + name.size());
    key.append(rel).append("/").append(name);
    return key;
}

}  // namespace

PriorFingerprints PriorFingerprints::Load(const SnapshotStore& store, char letter) {
    PriorFingerprints out;
    Result<std::vector<SnapshotEntry>> list = store.List(letter);
    if (!list || list->empty()) return out;
    const SnapshotEntry& latest = list->back();
    auto reader =
        SnapshotReader::Open(store.SnapshotPath(letter, latest.displayName), latest.displayName, kSnapshotFormat2);
    if (!reader) return out;
    Result<std::vector<RecordedFingerprint>> prints = (*reader)->Fingerprints();
    if (!prints) return out;
    out.byPath_.reserve(prints->size());
    for (RecordedFingerprint& p : *prints) {
        // Digests of any other length are dropped; emplace keeps the first of duplicate keys.
        if (p.sha256.size() != 32) continue;
        out.byPath_.emplace(keyOf(p.rel, p.name), Print{std::move(p.sha256), p.size, p.mtimeNs, p.ctimeNs, p.ino});
    }
    return out;
}

const std::string* PriorFingerprints::Find(std::string_view rel, const FolderEntry& file) const {
    // Skips building a key when nothing was loaded.
    if (byPath_.empty()) return nullptr;
    const auto found = byPath_.find(keyOf(rel, file.name));
    if (found == byPath_.end()) return nullptr;
    const Print& p = found->second;
    const bool same = p.ino == file.ino && p.size == static_cast<std::int64_t>(file.size) &&
                      p.mtimeNs == file.mtimeNs && p.ctimeNs == file.ctimeNs;
    return same ? &p.sha256 : nullptr;
}

}  // namespace quorin
