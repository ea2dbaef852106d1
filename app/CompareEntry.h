#pragma once
// How the Compare dialog lists a SnapShot: its display name, three spaces, its comment.
#include <string>
#include <string_view>

#include "store/SnapshotStore.h"

namespace quorin {

inline constexpr std::string_view kEntrySeparator = "   ";

std::string CompareEntryText(const SnapshotEntry& snapshot);

}  // namespace quorin
