#pragma once
// The command line's stand-in for the report window: it loads the result database as the window
// would and, when shown, prints the new, deleted, modified and moved files through a CompareOutput.
// Modified files are the only rows held, because the engine hands them over before the result
// database is complete.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "compare/CompareOutput.h"
#include "compare/CompareSinks.h"
#include "store/ResultDatabase.h"

namespace quorin::cli {

struct ChangeCounts {
    long long added = 0, deleted = 0;
    long long modified = 0;  // files, however many changes each has
    long long moved = 0;
    long long addedFolders = 0, deletedFolders = 0;  // empty ones: a folder with files shows by them
    bool Any() const { return added + deleted + modified + moved + addedFolders + deletedFolders > 0; }
};

class PrintedReport : public CompareReport {
public:
    PrintedReport(std::filesystem::path resultPath, CompareOutput& output, CompareHeading heading);

    void SetChanges(std::string_view) override {}
    void SetDrive(std::string_view drive) override { heading_.drive = drive; }
    void SetSnapshots(std::string_view older, std::string_view newer, std::optional<std::int64_t> olderUtc,
                      std::optional<std::int64_t> newerUtc) override;
    void SetRoots(std::string_view olderRoot, std::string_view newerRoot) override;
    void AddModified(std::span<const Change> changes) override;
    void AddNotCompared(std::string_view put, std::string_view reason) override;
    Status GetData(char) override;  // reads the result file given, whatever the drive
    void Show() override;

    // The drive as the comparison named it, and the SnapShots as the comparison ordered them.
    const CompareHeading& heading() const { return heading_; }
    const ChangeCounts& counts() const { return counts_; }
    // A read that failed while printing.
    const Status& printed() const { return printed_; }

private:
    std::filesystem::path resultPath_;
    CompareOutput& output_;
    CompareHeading heading_;
    std::vector<KeptChange> modified_;
    std::vector<std::pair<std::string, std::string>> notCompared_;  // folder, reason
    std::unique_ptr<ResultReader> result_;
    ChangeCounts counts_;
    Status printed_ = Status::Ok();
};

class PrintedReportHost : public CompareReportHost {
public:
    PrintedReportHost(std::filesystem::path resultPath, CompareOutput& output, CompareHeading heading)
        : resultPath_(std::move(resultPath)), output_(output), heading_(std::move(heading)) {}

    CompareReport& NewReport() override;
    void DiscardReport() override { report_.reset(); }

    PrintedReport* report() { return report_.get(); }
    // Closes the report and with it the result database, so that the file can be deleted.
    void Close() { report_.reset(); }

private:
    std::filesystem::path resultPath_;
    CompareOutput& output_;
    CompareHeading heading_;
    std::unique_ptr<PrintedReport> report_;
};

class SilentProgress : public CompareProgress {
public:
    void SetTotalMaximum(int) override {}
    void AdvanceTotal(int) override {}
    void StartFiles(int) override {}
    void AdvanceFiles(int) override {}
    void SetProgressText(std::string_view) override {}
};

}  // namespace quorin::cli
