#pragma once
// The folder level of a merge, one for every kind of input: two SnapShots' folders walked side by
// side, a folder only one side holds copied whole into the result, folders excluded or not compared
// passed over, and a folder both sides hold handed to `Files`, which knows how its inputs order
// their folders, pair their files and report a pair. `Files` gives:
//   using Input;                                 the input kind, with Next/AtEnd/Folder/FileCount,
//                                                FilesAtEnd/NextFile, FolderCount, Records, CheckDigest
//   int CompareFolders(const Input&, const Input&)  the order both inputs give their folders in
//   CompareOutcome Write(ResultTable, std::string_view folder, const Input&)  the input's file in hand
//   CompareOutcome MergeFolder(Input& older, Input& newer, FolderWalk<Files>&)
//   CompareOutcome FolderAlone(ResultTable, const Input&, bool empty)  after a folder one side holds
//   CompareOutcome FoldersEnd()                  after the last folder
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/CompareSettings.h"
#include "compare/CompareSinks.h"
#include "compare/CompareSnapshots.h"
#include "compare/NotCompared.h"
#include "compare/YieldCounter.h"
#include "platform/OwnerNames.h"
#include "store/ResultDatabase.h"
#include "store/Work.h"

namespace quorin {

inline bool Going(const CompareOutcome& outcome) { return outcome.kind == CompareOutcome::Completed; }
inline CompareOutcome StoppedOutcome() { return {CompareOutcome::Stopped, {}, StatusCode::Stopped}; }
inline CompareOutcome FailedOutcome(const Status& failure) {
    return {CompareOutcome::Failed, failure.message(), failure.code()};
}

// What the merge needs besides its two inputs and the result.
struct MergeContext {
    const CompareSettings& settings;
    CompareReport& report;
    CompareProgress& progress;
    const WorkContext& work;
    OwnerNames& owners;
    std::string mountPoint;  // of the drive on this machine; empty when not known
    // Where the newer SnapShot's files are; the older's are under mountPoint. The two differ only
    // for SnapShots that recorded their own roots.
    std::string newerRoot = mountPoint;
};

inline constexpr int kFolderStepsPerYield = 100;
inline constexpr int kFileRowsPerYield = 500;

inline int BarValue(std::size_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

template <class Input>
CompareOutcome AdvanceFolder(Input& folders) {
    if (Status moved = folders.Next(); !moved) return FailedOutcome(moved);
    return {};
}

template <class Input>
CompareOutcome AdvanceFile(Input& files) {
    if (Status moved = files.NextFile(); !moved) return FailedOutcome(moved);
    return {};
}

template <class Files>
class FolderWalk {
public:
    using Input = typename Files::Input;

    FolderWalk(Files& files, const MergeContext& context, NotCompared& notCompared)
        : files_(files), context_(context), notCompared_(notCompared) {}

    // Completed means every folder of both inputs was handled.
    CompareOutcome Run(Input& older, Input& newer) {
        if (auto first = AdvanceFolder(older); !Going(first)) return first;
        if (auto first = AdvanceFolder(newer); !Going(first)) return first;
        YieldCounter folderSteps(context_.work, kFolderStepsPerYield);
        while (!older.AtEnd() && !newer.AtEnd()) {
            if (auto skipped = SkipExcluded(older); !Going(skipped)) return skipped;
            if (auto skipped = SkipExcluded(newer); !Going(skipped)) return skipped;
            if (!folderSteps.Step()) return StoppedOutcome();
            if (older.AtEnd() || newer.AtEnd()) break;

            const int order = files_.CompareFolders(older, newer);
            YieldCounter rows(context_.work, kFileRowsPerYield);
            CompareOutcome done = order > 0   ? CopyFolder(newer, ResultTable::New, rows)
                                  : order < 0 ? CopyFolder(older, ResultTable::Deleted, rows)
                                              : files_.MergeFolder(older, newer, *this);
            if (!Going(done)) return done;
            if (order >= 0)
                if (auto moved = AdvanceFolder(newer); !Going(moved)) return moved;
            if (order <= 0)
                if (auto moved = AdvanceFolder(older); !Going(moved)) return moved;
            context_.progress.AdvanceTotal(order == 0 ? 2 : 1);
        }
        if (auto tail = Tail(older, ResultTable::Deleted, nullptr); !Going(tail)) return tail;
        // In the newer tail the row count runs on from folder to folder.
        YieldCounter newerTailRows(context_.work, kFileRowsPerYield);
        if (auto tail = Tail(newer, ResultTable::New, &newerTailRows); !Going(tail)) return tail;
        return files_.FoldersEnd();
    }

    // The folder's files not visited yet, under `folder`, into `table`.
    CompareOutcome CopyRest(Input& files, std::string_view folder, ResultTable table, YieldCounter& rows) {
        while (!files.FilesAtEnd()) {
            if (auto written = files_.Write(table, folder, files); !Going(written)) return written;
            if (auto moved = AdvanceFile(files); !Going(moved)) return moved;
            context_.progress.AdvanceFiles(1);
            if (!rows.Step()) return StoppedOutcome();
        }
        return {};
    }

    // Once one side of a folder both hold has no more files: the other side's rest.
    CompareOutcome CopyRests(Input& older, Input& newer, std::string_view folder) {
        YieldCounter oldRest(context_.work, kFileRowsPerYield);
        if (auto rest = CopyRest(older, folder, ResultTable::Deleted, oldRest); !Going(rest)) return rest;
        YieldCounter newRest(context_.work, kFileRowsPerYield);
        return CopyRest(newer, folder, ResultTable::New, newRest);
    }

private:
    // Excluded by the do-not-trace list, or not compared: a test per folder, never per file. Both
    // go by the stored form, whatever order the folders come in.
    CompareOutcome SkipExcluded(Input& folders) {
        const CompareSettings& settings = context_.settings;
        notCompared_.Follow();
        if (settings.excluded.empty() && notCompared_.empty()) return {};
        while (!folders.AtEnd() && (settings.IsExcluded(folders.Folder()) || notCompared_.Covers(folders.Folder()))) {
            if (auto moved = AdvanceFolder(folders); !Going(moved)) return moved;
            context_.progress.AdvanceTotal(1);
        }
        return {};
    }

    CompareOutcome Tail(Input& folders, ResultTable table, YieldCounter* sharedRows) {
        while (!folders.AtEnd()) {
            if (auto skipped = SkipExcluded(folders); !Going(skipped)) return skipped;
            if (folders.AtEnd()) break;
            YieldCounter ownRows(context_.work, kFileRowsPerYield);
            if (auto copied = CopyFolder(folders, table, sharedRows ? *sharedRows : ownRows); !Going(copied))
                return copied;
            if (auto moved = AdvanceFolder(folders); !Going(moved)) return moved;
            context_.progress.AdvanceTotal(1);
        }
        return {};
    }

    // A folder only one SnapShot holds: all its files, under its own text, into `table`.
    CompareOutcome CopyFolder(Input& folder, ResultTable table, YieldCounter& rows) {
        context_.progress.StartFiles(BarValue(folder.FileCount()));
        const bool empty = folder.FilesAtEnd();
        if (auto copied = CopyRest(folder, folder.Folder(), table, rows); !Going(copied)) return copied;
        return files_.FolderAlone(table, folder, empty);
    }

    Files& files_;
    const MergeContext& context_;
    NotCompared& notCompared_;
};

// Passes on everything but the folders not compared, which wait for Pass: those the records name
// go first, and the records of a drive read during the merge are whole only at its end.
class HeldNotCompared final : public CompareReport {
public:
    explicit HeldNotCompared(CompareReport& report) : report_(report) {}
    void SetChanges(std::string_view caption) override { report_.SetChanges(caption); }
    void SetDrive(std::string_view drive) override { report_.SetDrive(drive); }
    void SetSnapshots(std::string_view older, std::string_view newer, std::optional<std::int64_t> olderUtc,
                      std::optional<std::int64_t> newerUtc) override {
        report_.SetSnapshots(older, newer, olderUtc, newerUtc);
    }
    void SetRoots(std::string_view olderRoot, std::string_view newerRoot) override {
        report_.SetRoots(olderRoot, newerRoot);
    }
    void AddModified(std::span<const Change> changes) override { report_.AddModified(changes); }
    void AddNotCompared(std::string_view put, std::string_view reason) override { held_.emplace_back(put, reason); }
    Status GetData(char driveLetter) override { return report_.GetData(driveLetter); }
    void Show() override { report_.Show(); }

    void Pass() {
        for (const auto& [put, reason] : held_) report_.AddNotCompared(put, reason);
        held_.clear();
    }

private:
    CompareReport& report_;
    std::vector<std::pair<std::string, std::string>> held_;
};

// The whole comparison of two inputs: the total bar, the merge that `merge(notCompared, context)`
// runs, the folders not compared, then the digests of both inputs. Completed only when every row
// was read and added up.
template <class Input, class Merge>
CompareOutcome MergeWhole(Input& older, Input& newer, const MergeContext& context, Merge&& merge) {
    std::int64_t total = 0;
    for (Input* input : {&older, &newer}) {
        auto count = input->FolderCount();
        if (!count) return FailedOutcome(count.status());
        total += *count;
    }
    context.progress.SetTotalMaximum(BarValue(static_cast<std::size_t>(total)));

    NotCompared notCompared(older.Records(), newer.Records());
    HeldNotCompared held(context.report);
    const MergeContext heldContext{
        context.settings, held, context.progress, context.work, context.owners, context.mountPoint, context.newerRoot};
    if (auto merged = merge(notCompared, heldContext); !Going(merged)) return merged;
    notCompared.Follow();
    for (const NotComparedFolder& folder : notCompared.Told()) context.report.AddNotCompared(folder.put, folder.reason);
    held.Pass();
    // Only now has every row been read: a SnapShot changed behind SQLite's back fails here, and
    // nothing of what was found is kept.
    for (Input* input : {&older, &newer})
        if (Status sound = input->CheckDigest(); !sound) return FailedOutcome(sound);
    return {};
}

}  // namespace quorin
