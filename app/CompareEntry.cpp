#include "app/CompareEntry.h"

namespace quorin {

std::string CompareEntryText(const SnapshotEntry& snapshot) {
    std::string text = snapshot.displayName;
    text += kEntrySeparator;
    text += snapshot.comment;
    return text;
}

}  // namespace quorin
