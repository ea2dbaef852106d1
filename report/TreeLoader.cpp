#include "report/TreeLoader.h"

#include <string>

#include "report/FolderTreeModel.h"

namespace quorin {

Status LoadTree(ResultReader& reader, FolderTreeModel& tree, const LoadProgress& progress) {
    const ResultTable table = tree.table();
    const std::string_view phase =
        table == ResultTable::New ? "Loading New Files for Report: " : "Loading Deleted Files for Report: ";
    int counter = 0;
    Status failure = Status::Ok();
    // Real names show twin folders ("Docs", "docs") as two; the stored form as the one it has.
    const FolderGrouping grouping = tree.storedNames() ? FolderGrouping::Stored : FolderGrouping::Real;
    Status listed = reader.ForEachFolderTotals(
        table,
        [&](const ResultFolder& folder) {
            if (++counter == kFoldersPerProgress) {
                counter = 0;
                if (progress.text) progress.text(std::string(phase).append(folder.put));
                if (progress.yield) progress.yield();
            }
            auto first = reader.FirstFile(table, folder.put, folder.realFolder);
            if (!first) {
                failure = first.status();
                return false;
            }
            tree.AddLoaded(folder, *first);
            return true;
        },
        grouping);
    // What was read is shown even after a failure; it is read once and not again.
    tree.EndLoad();
    return listed ? failure : listed;
}

}  // namespace quorin
