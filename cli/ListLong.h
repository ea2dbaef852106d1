#pragma once
// The line of `list --long` for one SnapShot, tab-separated: display name, files, folders that hold
// files, the size of the SnapShot file in bytes, comment. Counts come from the SnapShot's index and
// a count of its rows, so a long list costs no pass over the rows' texts.
#include <string>

#include "platform/Result.h"
#include "store/SnapshotStore.h"

namespace quorin::cli {

// A SnapShot that can't be read gives "?" for what it could not tell and the reason in `problem`.
std::string LongListLine(const SnapshotStore& store, char letter, const SnapshotEntry& entry, Status& problem);

}  // namespace quorin::cli
