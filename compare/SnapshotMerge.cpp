#include "compare/SnapshotMerge.h"

#include <climits>

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr int kFolderStepsPerYield = 100;
constexpr int kFileRowsPerYield = 500;

int barValue(std::int64_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

}  // namespace

SnapshotMerge::SnapshotMerge(SnapshotReader& older, SnapshotReader& newer, ResultWriter& writer,
                             const CompareSettings& settings, CompareReport& report, CompareProgress& progress,
                             const WorkContext& work)
    : older_(older),
      newer_(newer),
      writer_(writer),
      settings_(settings),
      report_(report),
      progress_(progress),
      work_(work) {}

CompareOutcome SnapshotMerge::Advance(SnapshotCursor& cursor) {
    if (Status moved = cursor.Next(); !moved) return FailedOutcome(moved.message());
    return {};
}

CompareOutcome SnapshotMerge::Write(ResultTable table, std::string_view folder, std::string_view name) {
    if (Status added = writer_.Add(table, folder, name); !added) return FailedOutcome(added.message());
    return {};
}

CompareOutcome SnapshotMerge::Run(SnapshotCursor& olderFolders, SnapshotCursor& newerFolders) {
    YieldCounter folderSteps(work_, kFolderStepsPerYield);
    while (!olderFolders.AtEnd() && !newerFolders.AtEnd()) {
        if (auto skipped = SkipExcluded(olderFolders); !Going(skipped)) return skipped;
        if (auto skipped = SkipExcluded(newerFolders); !Going(skipped)) return skipped;
        if (!folderSteps.Step()) return StoppedOutcome();
        if (olderFolders.AtEnd() || newerFolders.AtEnd()) break;

        const std::string_view o = olderFolders.Text(0);
        const std::string_view n = newerFolders.Text(0);
        const int order = NoCaseCompare(o, n);
        YieldCounter rows(work_, kFileRowsPerYield);
        CompareOutcome done = order > 0   ? CopyFolder(newer_, n, ResultTable::New, rows)
                              : order < 0 ? CopyFolder(older_, o, ResultTable::Deleted, rows)
                                          : MergeFolder(o, n);
        if (!Going(done)) return done;
        if (order >= 0)
            if (auto moved = Advance(newerFolders); !Going(moved)) return moved;
        if (order <= 0)
            if (auto moved = Advance(olderFolders); !Going(moved)) return moved;
        progress_.AdvanceTotal(order == 0 ? 2 : 1);
    }
    if (auto tail = Tail(older_, olderFolders, ResultTable::Deleted, nullptr); !Going(tail)) return tail;
    // In the newer tail the row count runs on from folder to folder.
    YieldCounter newerTailRows(work_, kFileRowsPerYield);
    return Tail(newer_, newerFolders, ResultTable::New, &newerTailRows);
}

CompareOutcome SnapshotMerge::SkipExcluded(SnapshotCursor& folders) {
    if (settings_.excluded.empty()) return {};
    while (!folders.AtEnd() && settings_.IsExcluded(folders.Text(0))) {
        if (auto moved = Advance(folders); !Going(moved)) return moved;
        progress_.AdvanceTotal(1);
    }
    return {};
}

CompareOutcome SnapshotMerge::Tail(SnapshotReader& from, SnapshotCursor& folders, ResultTable table,
                                   YieldCounter* sharedRows) {
    while (!folders.AtEnd()) {
        if (auto skipped = SkipExcluded(folders); !Going(skipped)) return skipped;
        if (folders.AtEnd()) break;
        YieldCounter ownRows(work_, kFileRowsPerYield);
        if (auto copied = CopyFolder(from, folders.Text(0), table, sharedRows ? *sharedRows : ownRows);
            !Going(copied))
            return copied;
        if (auto moved = Advance(folders); !Going(moved)) return moved;
        progress_.AdvanceTotal(1);
    }
    return {};
}

CompareOutcome SnapshotMerge::CopyFolder(SnapshotReader& from, std::string_view folder, ResultTable table,
                                         YieldCounter& rows) {
    auto count = from.FileCount(folder);
    if (!count) return FailedOutcome(count.message());
    progress_.StartFiles(barValue(*count));
    auto files = from.Files(folder);
    if (!files) return FailedOutcome(files.message());
    return CopyRest(**files, folder, table, rows);
}

CompareOutcome SnapshotMerge::CopyRest(SnapshotCursor& files, std::string_view folder, ResultTable table,
                                       YieldCounter& rows) {
    while (!files.AtEnd()) {
        if (auto written = Write(table, folder, files.Text(0)); !Going(written)) return written;
        if (auto moved = Advance(files); !Going(moved)) return moved;
        progress_.AdvanceFiles(1);
        if (!rows.Step()) return StoppedOutcome();
    }
    return {};
}

// Both lookups use the newer folder text; every row written carries the older one.
CompareOutcome SnapshotMerge::MergeFolder(std::string_view olderFolder, std::string_view newerFolder) {
    auto newCount = newer_.FileCount(newerFolder);
    if (!newCount) return FailedOutcome(newCount.message());
    auto oldCount = older_.FileCount(newerFolder);
    if (!oldCount) return FailedOutcome(oldCount.message());
    progress_.StartFiles(barValue(*newCount + *oldCount));

    auto oldFiles = older_.Files(newerFolder);
    if (!oldFiles) return FailedOutcome(oldFiles.message());
    auto newFiles = newer_.Files(newerFolder);
    if (!newFiles) return FailedOutcome(newFiles.message());
    SnapshotCursor& before = **oldFiles;
    SnapshotCursor& after = **newFiles;

    YieldCounter steps(work_, kFileRowsPerYield);
    while (!before.AtEnd() && !after.AtEnd()) {
        if (!steps.Step()) return StoppedOutcome();
        const SnapshotFile a = before.File();
        const SnapshotFile b = after.File();
        const int order = NoCaseCompare(a.name, b.name);
        CompareOutcome done;
        if (order > 0)
            done = Write(ResultTable::New, olderFolder, b.name);
        else if (order < 0)
            done = Write(ResultTable::Deleted, olderFolder, a.name);
        else
            ReportChanges(olderFolder, a, b);
        if (!Going(done)) return done;
        if (order >= 0)
            if (auto moved = Advance(after); !Going(moved)) return moved;
        if (order <= 0)
            if (auto moved = Advance(before); !Going(moved)) return moved;
        progress_.AdvanceFiles(order == 0 ? 2 : 1);
    }
    YieldCounter oldRest(work_, kFileRowsPerYield);
    if (auto rest = CopyRest(before, olderFolder, ResultTable::Deleted, oldRest); !Going(rest)) return rest;
    YieldCounter newRest(work_, kFileRowsPerYield);
    return CopyRest(after, olderFolder, ResultTable::New, newRest);
}

void SnapshotMerge::ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer) {
    const bool size = settings_.sizeChanges && older.size != newer.size;
    const bool date = settings_.dateChanges && older.modified != newer.modified;
    if (!size && !date) return;
    path_.assign(folder).append(older.name);
    if (size) {
        change_.assign("Size changed from ").append(older.size).append(" to ").append(newer.size);
        report_.AddModified(path_, change_);
    }
    if (date) {
        change_.assign("File last modified changed from ")
            .append(older.modified)
            .append(" to ")
            .append(newer.modified);
        report_.AddModified(path_, change_);
    }
}

}  // namespace quorin
