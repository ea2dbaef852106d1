#pragma once
// The line of `list --long` for one SnapShot, tab-separated: display name, files, folders that hold
// files, the size of the SnapShot file in bytes, comment; and the total line that ends the list.
// Counts come from the SnapShot's index and a count of its rows, so a long list costs no pass over
// the rows' texts.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Result.h"
#include "store/SnapshotStore.h"

namespace quorin::cli {

// What the lines of a long list add up to; a sum is unknown once one of its parts is.
struct LongListTotal {
    std::size_t snapshots = 0;
    std::optional<std::int64_t> files = 0;
    std::optional<std::uintmax_t> bytes = 0;
};

// A SnapShot that can't be read gives "?" for what it could not tell and the reason in `problem`.
// Adds the SnapShot to `total`.
std::string LongListLine(const SnapshotStore& store, char letter, const SnapshotEntry& entry, Status& problem,
                         LongListTotal& total);

// "Total: N SnapShots, F files, B bytes", "?" for a sum that is unknown.
std::string LongListTotalLine(const LongListTotal& total);

// The bytes of the files in the drive's folder of the store (SnapShots, comments, marks); 0 when
// the store has no folder for it.
Result<std::uintmax_t> DriveFolderBytes(const SnapshotStore& store, char letter);

}  // namespace quorin::cli
