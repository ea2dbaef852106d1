#pragma once
// A SnapShot named as people name it: its display name, "latest", "previous", or a position in
// the list (1 the oldest, 2 the next; -1 the newest, -2 the one before).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Result.h"
#include "store/SnapshotStore.h"

namespace quorin::cli {

// `list` is ordered as SnapshotStore::List orders it, oldest first. A display name in the list
// wins over a keyword or a position, so every SnapShot can be named. NotFound when none fits.
Result<std::string> ResolveSnapshotName(const std::vector<SnapshotEntry>& list, std::string_view given, char letter);

// Why `given` can name no SnapShot of any drive (a number too large to be a position), or "".
std::string SnapshotNumberOutOfRange(std::string_view given);

// The two SnapShots to compare; with neither named, the previous and the latest (NotFound when the
// drive has fewer than two).
Result<std::pair<std::string, std::string>> ResolveComparedPair(const std::vector<SnapshotEntry>& list,
                                                                std::string_view first, std::string_view second,
                                                                char letter);

}  // namespace quorin::cli
