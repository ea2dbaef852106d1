/*
 * Builds the text of a Compare dialog row and picks the SnapShot pair the dialog preselects.
 */
#include "app/CompareEntry.h"

namespace quorin {

std::string CompareEntryText(const SnapshotEntry& snapshot) {
    std::string text = snapshot.displayName;
    text += kEntrySeparator;
    text += snapshot.comment;
    return text;
}

ComparePair PreselectedPair(int count, std::span<const int> selected) {
    if (count < 2) return {};
    const int latest = count - 1;
    if (selected.size() == 2) return {selected[0], selected[1]};
    // Example with count 5 (latest 4): selected {2} gives {2, 4}, while selected {4} falls through
    // to {3, 4}, as does no selection.
    if (selected.size() == 1 && selected[0] >= 0 && selected[0] < latest) return {selected[0], latest};
    return {latest - 1, latest};
}

}  // namespace quorin
