/*
 * Walks a comparison result and hands each new, deleted or moved row to a CompareOutput as a
 * Change, carrying its stored package explanation. WriteResultTable goes folder by folder, and
 * WriteResultMoves goes move by move. Both add to the caller's counters rather than setting them.
 */
#include "compare/ResultExport.h"

#include <string>

namespace quorin {

namespace {

// A row whose explanation was never stored reads as NotAsked, unlike one explained as No.
Explained ExplainedOf(const std::optional<bool>& explained) {
    if (!explained) return Explained::NotAsked;
    return *explained ? Explained::Yes : Explained::No;
}

}  // namespace

Status WriteResultTable(ResultReader& result, ResultTable table, CompareOutput& output, long long& files,
                        long long& folders) {
    const ChangeKind kind = table == ResultTable::New ? ChangeKind::New : ChangeKind::Deleted;
    Status listed = Status::Ok();
    std::string path;
    // The callback cannot return a Status, so a failed Files lookup is kept in `listed`, and
    // returning false stops the walk.
    Status walked = result.ForEachFolder(table, [&](std::string_view folder) {
        auto rows = result.Files(table, folder);
        if (!rows) {
            listed = rows.status();
            return false;
        }
        for (const ResultFile& file : *rows) {
            // The path is the folder text followed by the stored name, built in one buffer reused
            // for every row.
            path.assign(folder).append(file.name);
            output.Add(Change{.kind = kind,
                              .path = path,
                              .real = file.real,
                              .package = file.package,
                              .explained = ExplainedOf(file.explained),
                              .why = file.why});
            ++(file.IsFolder() ? folders : files);
        }
        return true;
    });
    // A failure of the walk itself wins; otherwise the result is the one recorded inside the
    // callback, which is Ok when none failed.
    return walked ? listed : walked;
}

Status WriteResultMoves(ResultReader& result, CompareOutput& output, long long& count) {
    return result.ForEachMove([&](const ResultMove& move) {
        // A move is listed under its old path, with the new path and real path as its destination.
        output.Add(Change{.kind = ChangeKind::Moved,
                          .path = move.oldPath,
                          .real = move.oldReal,
                          .toPath = move.newPath,
                          .toReal = move.newReal,
                          .package = move.package,
                          .explained = ExplainedOf(move.explained),
                          .why = move.why});
        ++count;
        return true;
    });
}

}  // namespace quorin
