#include "app/CompareEntry.h"

namespace quorin {

std::string CompareEntryText(const SnapshotEntry& snapshot) {
    std::string text = snapshot.displayName;
    text += kEntrySeparator;
    text += snapshot.comment;
    return text;
}

std::string DisplayNameOfEntry(std::string_view entry) {
    return std::string(entry.substr(0, entry.find(kEntrySeparator)));
}

}  // namespace quorin
