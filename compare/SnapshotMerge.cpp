#include "compare/SnapshotMerge.h"

#include <charconv>
#include <climits>

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr int kFolderStepsPerYield = 100;
constexpr int kFileRowsPerYield = 500;

// The stored size is a decimal text; one that isn't counts as 0 bytes in the report's sums.
long long sizeOf(std::string_view text) {
    long long bytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    return error == std::errc() && end == text.data() + text.size() && bytes >= 0 ? bytes : 0;
}

int barValue(std::size_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

}  // namespace

SnapshotMerge::SnapshotMerge(ResultWriter& writer, const CompareSettings& settings, CompareReport& report,
                             CompareProgress& progress, const WorkContext& work)
    : writer_(writer), settings_(settings), report_(report), progress_(progress), work_(work) {}

CompareOutcome SnapshotMerge::Advance(FolderFeed& folders) {
    if (Status moved = folders.Next(); !moved) return FailedOutcome(moved);
    return {};
}

CompareOutcome SnapshotMerge::AdvanceFile(FolderFeed& files) {
    if (Status moved = files.NextFile(); !moved) return FailedOutcome(moved);
    return {};
}

CompareOutcome SnapshotMerge::Write(ResultTable table, std::string_view folder, const SnapshotFile& file) {
    if (Status added = writer_.Add(table, folder, file.name, sizeOf(file.size)); !added) return FailedOutcome(added);
    return {};
}

CompareOutcome SnapshotMerge::Run(FolderFeed& older, FolderFeed& newer) {
    if (auto first = Advance(older); !Going(first)) return first;
    if (auto first = Advance(newer); !Going(first)) return first;
    YieldCounter folderSteps(work_, kFolderStepsPerYield);
    while (!older.AtEnd() && !newer.AtEnd()) {
        if (auto skipped = SkipExcluded(older); !Going(skipped)) return skipped;
        if (auto skipped = SkipExcluded(newer); !Going(skipped)) return skipped;
        if (!folderSteps.Step()) return StoppedOutcome();
        if (older.AtEnd() || newer.AtEnd()) break;

        const int order = NoCaseCompare(older.Folder(), newer.Folder());
        YieldCounter rows(work_, kFileRowsPerYield);
        CompareOutcome done = order > 0   ? CopyFolder(newer, ResultTable::New, rows)
                              : order < 0 ? CopyFolder(older, ResultTable::Deleted, rows)
                                          : MergeFolder(older, newer);
        if (!Going(done)) return done;
        if (order >= 0)
            if (auto moved = Advance(newer); !Going(moved)) return moved;
        if (order <= 0)
            if (auto moved = Advance(older); !Going(moved)) return moved;
        progress_.AdvanceTotal(order == 0 ? 2 : 1);
    }
    if (auto tail = Tail(older, ResultTable::Deleted, nullptr); !Going(tail)) return tail;
    // In the newer tail the row count runs on from folder to folder.
    YieldCounter newerTailRows(work_, kFileRowsPerYield);
    return Tail(newer, ResultTable::New, &newerTailRows);
}

CompareOutcome SnapshotMerge::SkipExcluded(FolderFeed& folders) {
    if (settings_.excluded.empty()) return {};
    while (!folders.AtEnd() && settings_.IsExcluded(folders.Folder())) {
        if (auto moved = Advance(folders); !Going(moved)) return moved;
        progress_.AdvanceTotal(1);
    }
    return {};
}

CompareOutcome SnapshotMerge::Tail(FolderFeed& folders, ResultTable table, YieldCounter* sharedRows) {
    while (!folders.AtEnd()) {
        if (auto skipped = SkipExcluded(folders); !Going(skipped)) return skipped;
        if (folders.AtEnd()) break;
        YieldCounter ownRows(work_, kFileRowsPerYield);
        if (auto copied = CopyFolder(folders, table, sharedRows ? *sharedRows : ownRows); !Going(copied)) return copied;
        if (auto moved = Advance(folders); !Going(moved)) return moved;
        progress_.AdvanceTotal(1);
    }
    return {};
}

CompareOutcome SnapshotMerge::CopyFolder(FolderFeed& folder, ResultTable table, YieldCounter& rows) {
    progress_.StartFiles(barValue(folder.FileCount()));
    return CopyRest(folder, folder.Folder(), table, rows);
}

CompareOutcome SnapshotMerge::CopyRest(FolderFeed& files, std::string_view folder, ResultTable table,
                                       YieldCounter& rows) {
    while (!files.FilesAtEnd()) {
        if (auto written = Write(table, folder, files.File()); !Going(written)) return written;
        if (auto moved = AdvanceFile(files); !Going(moved)) return moved;
        progress_.AdvanceFiles(1);
        if (!rows.Step()) return StoppedOutcome();
    }
    return {};
}

// Each side holds the files whose folder text equals its own case-insensitively, which is what a
// lookup by either text finds; every row written carries the older SnapShot's folder text.
CompareOutcome SnapshotMerge::MergeFolder(FolderFeed& older, FolderFeed& newer) {
    const std::string_view folder = older.Folder();
    progress_.StartFiles(barValue(older.FileCount() + newer.FileCount()));

    YieldCounter steps(work_, kFileRowsPerYield);
    while (!older.FilesAtEnd() && !newer.FilesAtEnd()) {
        if (!steps.Step()) return StoppedOutcome();
        const SnapshotFile a = older.File();
        const SnapshotFile b = newer.File();
        const int order = NoCaseCompare(a.name, b.name);
        CompareOutcome done;
        if (order > 0)
            done = Write(ResultTable::New, folder, b);
        else if (order < 0)
            done = Write(ResultTable::Deleted, folder, a);
        else
            ReportChanges(folder, a, b);
        if (!Going(done)) return done;
        if (order >= 0)
            if (auto moved = AdvanceFile(newer); !Going(moved)) return moved;
        if (order <= 0)
            if (auto moved = AdvanceFile(older); !Going(moved)) return moved;
        progress_.AdvanceFiles(order == 0 ? 2 : 1);
    }
    YieldCounter oldRest(work_, kFileRowsPerYield);
    if (auto rest = CopyRest(older, folder, ResultTable::Deleted, oldRest); !Going(rest)) return rest;
    YieldCounter newRest(work_, kFileRowsPerYield);
    return CopyRest(newer, folder, ResultTable::New, newRest);
}

void SnapshotMerge::ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer) {
    const bool size = settings_.sizeChanges && older.size != newer.size;
    const bool date = settings_.dateChanges && older.modified != newer.modified;
    if (!size && !date) return;
    path_.assign(folder).append(older.name);
    if (size) {
        change_.assign("Size changed from ").append(older.size).append(" to ").append(newer.size);
        report_.AddModified(path_, change_, {});
    }
    if (date) {
        change_.assign("File last modified changed from ").append(older.modified).append(" to ").append(newer.modified);
        report_.AddModified(path_, change_, {});
    }
}

}  // namespace quorin
