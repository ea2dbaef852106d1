#pragma once
// Which changes the package manager explains: after the merge, each changed file's owner and, where
// that package was installed, upgraded or removed between the two SnapShots, the action as a text;
// a file a package owns that no action explains and whose content no longer matches the checksum
// the package recorded is "changed outside the package manager". Every text is made here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compare/CompareSinks.h"
#include "platform/PackageDatabase.h"
#include "store/ResultDatabase.h"

namespace quorin {

struct ChangedFile {
    std::string_view real;  // "" when the SnapShots don't know it: nothing to explain
    bool present = true;    // the file is there now (new, modified, moved to), so its content can be checked
};

struct Explanation {
    std::string package;  // "" when no package owns the file
    bool explained = false;
    std::string why;  // "" when there is nothing to say
};

// The moments of the two SnapShots (Made.Utc); a SnapShot of version 0 has none, and then only
// the owners are told.
struct PackageWindow {
    std::optional<std::int64_t> from, to;
};

std::string ActionText(const PackageAction& action);

Result<std::vector<Explanation>> ExplainChanges(PackageDatabase& packages, std::span<const ChangedFile> files,
                                                const PackageWindow& window);

// Holds the modified files the merge reports, to hand them on with their explanations; every
// other call goes straight through. They are explained together, each asking of the package
// database costing a pass over its lists, but never more than kHeldFiles at once, so memory stays
// bounded when a whole drive changed.
class ExplainingReport : public CompareReport {
public:
    static constexpr std::size_t kHeldFiles = 50000;

    ExplainingReport(CompareReport& report, PackageDatabase& packages, const PackageWindow& window)
        : report_(report), packages_(packages), window_(window) {}

    void SetChanges(std::string_view caption) override { report_.SetChanges(caption); }
    void SetDrive(std::string_view drive) override { report_.SetDrive(drive); }
    void SetSnapshots(std::string_view older, std::string_view newer, std::optional<std::int64_t> olderUtc,
                      std::optional<std::int64_t> newerUtc) override {
        report_.SetSnapshots(older, newer, olderUtc, newerUtc);
    }
    void SetRoots(std::string_view olderRoot, std::string_view newerRoot) override {
        report_.SetRoots(olderRoot, newerRoot);
    }
    void AddModified(std::span<const Change> changes) override;
    void AddNotCompared(std::string_view put, std::string_view reason) override { report_.AddNotCompared(put, reason); }
    Status GetData(char driveLetter) override { return report_.GetData(driveLetter); }
    void Show() override { report_.Show(); }

    // Explains the rows of the result, kHeldFiles at a time, and the modified files held, and hands
    // the latter on; fails when explaining a batch of modified files did.
    Status Explain(ResultWriter& result);

    // Rows of the result explained together, and at most the modified files held at once.
    struct Row {
        ResultRows rows;
        std::int64_t num;
        std::string real, oldReal;
    };

private:
    // Hands the held files on, each with its explanation from `explained`.
    void handOn(std::span<const Explanation> explained);
    Status explainHeld();
    Status explainRows(ResultWriter& result, const std::vector<Row>& rows);

    CompareReport& report_;
    PackageDatabase& packages_;
    const PackageWindow window_;
    std::vector<std::vector<KeptChange>> files_;
    Status failure_ = Status::Ok();  // of a batch explained before the end
};

}  // namespace quorin
