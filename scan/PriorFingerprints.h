#pragma once
// The fingerprints of the drive's latest SnapShot, for a scan that hashes only what may have
// changed: a file keeps its fingerprint when its inode, size, modified time and status-change time
// are all the same to the nanosecond. The modified time can be put back (touch -r) but the
// status-change time can't, so an edit is always hashed. Only files that have a fingerprint are
// held, so memory grows with the Fingerprint list, not with the drive.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/FolderListing.h"
#include "store/SnapshotStore.h"

namespace quorin {

class PriorFingerprints {
public:
    // The latest SnapShot of drive `letter`; none when it has none of format 2, or it can't be read
    // (then every file is hashed).
    static PriorFingerprints Load(const SnapshotStore& store, char letter);

    // The 32 bytes recorded for the file `name` of folder `rel` when it is unchanged, else null.
    const std::string* Find(std::string_view rel, const FolderEntry& file) const;
    bool empty() const { return byPath_.empty(); }

private:
    struct Print {
        std::string sha256;
        std::int64_t size, mtimeNs, ctimeNs;
        std::uint64_t ino;
    };
    std::unordered_map<std::string, Print> byPath_;  // by rel, "/" and name
};

}  // namespace quorin
