#pragma once
// Fills one folder tree of the report from the result database: every folder with its first
// file, shown with one reset at the end. Every 500th folder is named in the progress text, and
// the window then serves its events; loading is not stopped by the Stop button.
#include <functional>
#include <string_view>

#include "platform/Result.h"
#include "store/ResultDatabase.h"

namespace quorin {

class FolderTreeModel;

struct LoadProgress {
    std::function<void(std::string_view text)> text;
    std::function<void()> yield;
};

inline constexpr int kFoldersPerProgress = 500;

Status LoadTree(ResultReader& reader, FolderTreeModel& tree, const LoadProgress& progress);

}  // namespace quorin
