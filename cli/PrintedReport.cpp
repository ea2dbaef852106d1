/*
 * Plays the report window for the comparison engine. The host makes a PrintedReport, and the
 * engine fills in the names, roots, modified files and folders not compared. GetData must then
 * succeed before Show, which reads the result file and prints through the CompareOutput.
 */
#include "cli/PrintedReport.h"

#include "compare/ResultExport.h"

namespace quorin::cli {

PrintedReport::PrintedReport(std::filesystem::path resultPath, CompareOutput& output, CompareHeading heading)
    : resultPath_(std::move(resultPath)), output_(output), heading_(std::move(heading)) {}

void PrintedReport::SetSnapshots(std::string_view older, std::string_view newer, std::optional<std::int64_t> olderUtc,
                                 std::optional<std::int64_t> newerUtc) {
    heading_.older = older;
    heading_.newer = newer;
    heading_.olderUtc = olderUtc;
    heading_.newerUtc = newerUtc;
}

void PrintedReport::SetRoots(std::string_view olderRoot, std::string_view newerRoot) {
    heading_.olderRoot = olderRoot;
    heading_.newerRoot = newerRoot;
}

void PrintedReport::AddNotCompared(std::string_view put, std::string_view reason) {
    notCompared_.emplace_back(put, reason);
}

void PrintedReport::AddModified(std::span<const Change> changes) {
    for (const Change& change : changes) modified_.push_back(KeptChange::Of(change));
    // Adds one per call that carries changes, not one per change, since modified counts files.
    if (!changes.empty()) ++counts_.modified;
}

Status PrintedReport::GetData(char) {
    auto result = ResultReader::Open(resultPath_);
    if (!result) return result.status();
    result_ = std::move(result.value());
    return Status::Ok();
}

void PrintedReport::Show() {
    output_.Begin(heading_);
    // After a failed read the remaining tables are skipped, but the held modified files and
    // not-compared folders are still printed and End is still called.
    printed_ = WriteResultTable(*result_, ResultTable::New, output_, counts_.added, counts_.addedFolders);
    if (printed_)
        printed_ = WriteResultTable(*result_, ResultTable::Deleted, output_, counts_.deleted, counts_.deletedFolders);
    for (const KeptChange& change : modified_) output_.Add(change.View());
    if (printed_) printed_ = WriteResultMoves(*result_, output_, counts_.moved);
    for (const auto& [put, reason] : notCompared_) output_.AddNotCompared(put, reason);
    output_.End();
}

CompareReport& PrintedReportHost::NewReport() {
    // Each new report starts from the host's heading, so names set on a discarded report don't
    // carry over.
    report_ = std::make_unique<PrintedReport>(resultPath_, output_, heading_);
    return *report_;
}

}  // namespace quorin::cli
