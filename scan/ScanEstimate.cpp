/*
 * Adds up the file counts recorded by each named drive's latest SnapShot, taken as the last entry
 * of the store's list. One drive without a readable, non-negative count makes the whole estimate
 * absent.
 */
#include "scan/ScanEstimate.h"

#include "store/OpenedSnapshot.h"

namespace quorin {

std::optional<std::uint64_t> ExpectedFiles(const SnapshotStore& store, const std::vector<std::string>& driveNames) {
    std::uint64_t total = 0;
    for (const std::string& name : driveNames) {
        // An empty name has no drive letter to look up.
        if (name.empty()) return std::nullopt;
        const char letter = name.front();
        const auto list = store.List(letter);
        if (!list || list->empty()) return std::nullopt;
        const SnapshotEntry& latest = list->back();
        auto opened = OpenedSnapshot::Open(store.SnapshotPath(letter, latest.displayName), latest.displayName, letter);
        if (!opened) return std::nullopt;
        auto files = opened->Rows().FileCount();
        if (!files || *files < 0) return std::nullopt;
        total += static_cast<std::uint64_t>(*files);
    }
    return total;
}

}  // namespace quorin
