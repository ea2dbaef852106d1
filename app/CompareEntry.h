#pragma once
// How the Compare dialog lists a SnapShot: its display name, three spaces, its comment; and
// which two it offers first.
#include <span>
#include <string>
#include <string_view>

#include "store/SnapshotStore.h"

namespace quorin {

inline constexpr std::string_view kEntrySeparator = "   ";

std::string CompareEntryText(const SnapshotEntry& snapshot);

// Positions in the SnapShot list (oldest first); -1 for no choice.
struct ComparePair {
    int first = -1;
    int second = -1;
    bool operator==(const ComparePair&) const = default;
};

// What most users want to see is what changed last. Two selected rows are the pair; one selected
// row is compared with the latest (the latest itself with the previous); with none, the previous
// and the latest. Fewer than two SnapShots: no choice.
ComparePair PreselectedPair(int count, std::span<const int> selected);

}  // namespace quorin
