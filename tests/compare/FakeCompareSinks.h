/*
 * Test doubles for the comparison's report, its report host and its progress bars. Each overridden
 * call is kept in public fields that a test reads once the run is over. The host makes and owns
 * one FakeReport for each NewReport call, in order, so last() is always the newest. It hands its
 * failGetData flag on to each new report. Both report and host keep a reference to the
 * SnapshotStore, so the store must outlive them.
 */
#pragma once
// Records what a comparison does to its report and progress bars. The fake report's GetData reads
// the result database the way the report window does, so a test sees what a user would.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compare/ChangeTexts.h"
#include "compare/CompareSinks.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotStore.h"

namespace quorin::test {

using Modified = std::pair<std::string, std::string>;  // full path, modification text

class FakeReport : public CompareReport {
public:
    explicit FakeReport(const SnapshotStore& store) : store_(store) {}

    void SetChanges(std::string_view caption) override { changes = caption; }
    void SetDrive(std::string_view text) override { drive = text; }
    // The two optional moments are ignored; only the names are kept, older first.
    void SetSnapshots(std::string_view olderName, std::string_view newerName, std::optional<std::int64_t>,
                      std::optional<std::int64_t>) override {
        older = olderName;
        newer = newerName;
    }
    void SetRoots(std::string_view olderRoot, std::string_view newerRoot) override {
        roots = {std::string(olderRoot), std::string(newerRoot)};
    }
    // Each change as its sentence, as the report shows it.
    void AddModified(std::span<const Change> changes) override {
        // Counts calls, which is one per file, while modified gets one entry per change; a file
        // with size and owner changed adds 1 here and 2 there.
        ++modifiedFiles;
        for (const Change& change : changes) modified.emplace_back(change.path, ChangeText(change));
    }
    void AddNotCompared(std::string_view, std::string_view) override {}
    // Every call is counted, a failing one too. When failGetData is set it returns at once, before
    // the result is opened, so the sets stay empty. Otherwise the New and then the Deleted table
    // are read; each path is the folder's put followed by the file name (for example "C:\\A\\" +
    // "X"). The first failing step returns its status and leaves the sets partly filled.
    Status GetData(char letter) override {
        ++getDataCalls;
        if (failGetData) return Status::Fail(StatusCode::Failed, "The comparison result can't be shown");
        auto reader = ResultReader::Open(store_.ResultPath(letter));
        if (!reader) return reader.status();
        for (auto [table, out] :
             {std::pair{ResultTable::New, &newFiles}, std::pair{ResultTable::Deleted, &deletedFiles}}) {
            // The folders are gathered first, so Files is called only after ForEachFolder has
            // returned.
            std::vector<std::string> folders;
            Status listed = (*reader)->ForEachFolder(table, [&](std::string_view put) {
                folders.emplace_back(put);
                return true;
            });
            if (!listed) return listed;
            for (const auto& folder : folders) {
                auto files = (*reader)->Files(table, folder);
                if (!files) return files.status();
                // Sets drop duplicates, so two files with the same stored path appear once here.
                for (const auto& file : *files) out->insert(folder + file.name);
            }
        }
        // Moves are read last; their status is the status of the whole call.
        return (*reader)->ForEachMove([this](const ResultMove& move) {
            moved.insert(std::string(move.oldReal) + " > " + std::string(move.newReal));
            return true;
        });
    }
    void Show() override { shown = true; }

    std::string changes, drive, older, newer;
    std::pair<std::string, std::string> roots;  // older, newer: set only when they differ
    std::vector<Modified> modified;
    int modifiedFiles = 0;
    std::set<std::string> newFiles, deletedFiles;  // full paths, as the report's trees hold them
    std::set<std::string> moved;                   // "OLD > NEW", real paths
    int getDataCalls = 0;
    bool shown = false;
    bool failGetData = false;

private:
    const SnapshotStore& store_;
};

class FakeReportHost : public CompareReportHost {
public:
    explicit FakeReportHost(const SnapshotStore& store) : store_(store) {}

    CompareReport& NewReport() override {
        reports.push_back(std::make_unique<FakeReport>(store_));
        // The flag is copied when the report is made: changing the host's flag later leaves
        // reports already made as they are.
        reports.back()->failGetData = failGetData;
        return *reports.back();
    }
    // The report stays in the vector, so last() still returns a discarded report and tests can
    // check that it was never shown.
    void DiscardReport() override { ++discards; }

    // Needs at least one NewReport call first; back() on an empty vector is undefined.
    FakeReport& last() { return *reports.back(); }

    std::vector<std::unique_ptr<FakeReport>> reports;
    int discards = 0;
    bool failGetData = false;

private:
    const SnapshotStore& store_;
};

// Checks as it goes that every bar ends where its maximum says.
class FakeProgress : public CompareProgress {
public:
    void SetTotalMaximum(int maximum) override { totalMaximum = maximum; }
    void AdvanceTotal(int steps) override { total += steps; }
    // Checks the bar of the previous folder: on the first call both values are 0 and the check
    // passes. A folder started with maximum 5 that advanced only 4 fails at the next StartFiles.
    // The last folder's bar is never checked.
    void StartFiles(int maximum) override {
        EXPECT_EQ(files, filesMaximum) << "the previous folder's bar did not end at its maximum";
        files = 0;
        filesMaximum = maximum;
        ++fileRuns;
    }
    void AdvanceFiles(int steps) override { files += steps; }
    void SetProgressText(std::string_view text) override { texts.emplace_back(text); }

    // -1 tells that SetTotalMaximum was never called.
    int totalMaximum = -1, total = 0;
    int filesMaximum = 0, files = 0, fileRuns = 0;
    std::vector<std::string> texts;
};

}  // namespace quorin::test
