#include "compare/CompareSnapshots.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "compare/CompareSettings.h"
#include "compare/ComparisonSteps.h"
#include "compare/FactsFeed.h"
#include "compare/FolderFeed.h"
#include "compare/PackageExplanation.h"
#include "compare/SnapshotMerge.h"
#include "compare/StoredFormFeed.h"
#include "store/DriveLock.h"
#include "store/OpenedSnapshot.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotOrder.h"

namespace quorin {

namespace {

bool givenFiles(const CompareRequest& request) { return !request.firstFile.empty() && !request.secondFile.empty(); }

// Opens each SnapShot once and puts them older first, by their moments; equal ones keep the order
// given. One that can't be read takes its place by the date-time of its name: of two refused, the
// older is told.
Status openOlderAndNewer(const CompareRequest& request, const SnapshotStore& store,
                         std::optional<OpenedSnapshot> (&snapshots)[2]) {
    const char letter = request.driveLetter;
    const bool files = givenFiles(request);
    const auto open = [&](const std::string& name, const std::filesystem::path& file) {
        if (files) return OpenedSnapshot::OpenFile(file, letter);
        return OpenedSnapshot::Open(store.SnapshotPath(letter, name), name, letter, request.mountPoint);
    };
    Result<OpenedSnapshot> opened[2] = {open(request.first, request.firstFile),
                                        open(request.second, request.secondFile)};
    const auto momentOf = [&](int i) {
        if (opened[i]) return opened[i]->Moment();
        if (files) return MomentOf(std::string(), std::nullopt);
        return MomentOf(i == 0 ? request.first : request.second, std::nullopt);
    };
    const int older = momentOf(1) < momentOf(0) ? 1 : 0;
    for (int side = 0; side < 2; ++side) {
        Result<OpenedSnapshot>& snapshot = opened[side == 0 ? older : 1 - older];
        if (!snapshot) return snapshot.status();
        if (Status own = snapshot->CheckDrive(); !own) return own;
        snapshots[side].emplace(std::move(snapshot.value()));
    }
    return Status::Ok();
}

struct Roots {
    std::string older, newer;
    bool differ = false;
};

std::string_view withoutSlash(std::string_view root) {
    while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
    return root;
}

// Two SnapShots of format 2 each give the root they were taken of, and their files' real paths are
// under it; otherwise real paths are those of the drive as it is now, never a mount point an older
// SnapShot recorded.
Roots rootsOf(const OpenedSnapshot& older, const OpenedSnapshot& newer, const std::string& mountPoint) {
    if (older.FormatVersion() != kSnapshotFormat2 || newer.FormatVersion() != kSnapshotFormat2 ||
        older.DriveRoot().empty() || newer.DriveRoot().empty())
        return {mountPoint, mountPoint};
    return {older.DriveRoot(), newer.DriveRoot(), withoutSlash(older.DriveRoot()) != withoutSlash(newer.DriveRoot())};
}

// Two SnapShots of format 2 merge by their real facts; one of them with an older SnapShot is read
// in the stored form, and the merge is that of two older SnapShots. Each feed reads on a thread of
// its own where it can, and counts its folders there while the window works; a stop asked for
// meanwhile is honoured before the merge.
CompareOutcome mergeBoth(OpenedSnapshot& older, OpenedSnapshot& newer, ResultWriter& writer,
                         const MergeContext& context, const WorkContext& work) {
    const auto started = [&work] {
        work.doYield();
        return !work.stopRequested();
    };
    const bool olderFacts = older.FormatVersion() == kSnapshotFormat2;
    const bool newerFacts = newer.FormatVersion() == kSnapshotFormat2;
    if (olderFacts && newerFacts) {
        FactsFeed olderFeed(older);
        if (!started()) return StoppedOutcome();
        FactsFeed newerFeed(newer);
        if (!started()) return StoppedOutcome();
        return MergeSnapshots(olderFeed, newerFeed, writer, context);
    }
    std::optional<FolderFeed> olderFeed, newerFeed;
    std::optional<StoredFormFeed> olderForm, newerForm;
    MergeInput* olderInput = nullptr;
    MergeInput* newerInput = nullptr;
    if (olderFacts)
        olderInput = &olderForm.emplace(older);
    else
        olderInput = &olderFeed.emplace(older);
    if (!started()) return StoppedOutcome();
    if (newerFacts)
        newerInput = &newerForm.emplace(newer);
    else
        newerInput = &newerFeed.emplace(newer);
    if (!started()) return StoppedOutcome();
    return MergeSnapshots(*olderInput, *newerInput, writer, context);
}

// Lets the window work while both SnapShots are read, each on a thread of its own.
CompareOutcome compare(const CompareRequest& request, const std::filesystem::path& resultPath,
                       const CompareSettings& settings, CompareReport& report, CompareServices& services) {
    const char letter = request.driveLetter;
    std::optional<OpenedSnapshot> snapshots[2];  // older, newer
    if (Status opened = openOlderAndNewer(request, services.store, snapshots); !opened) return FailedOutcome(opened);
    OpenedSnapshot& older = *snapshots[0];
    OpenedSnapshot& newer = *snapshots[1];
    const Roots roots = rootsOf(older, newer, request.mountPoint);
    ComparedSides sides{older.DisplayName(), newer.DisplayName(), older.MadeUtc(), newer.MadeUtc(),
                        roots.older,         roots.newer,         roots.differ,    std::string(1, letter) + ":"};
    if (givenFiles(request)) {
        sides.drive = std::string(1, older.DriveLetter()) + ":";
        if (newer.DriveLetter() != older.DriveLetter())
            sides.drive += " to " + std::string(1, newer.DriveLetter()) + ":";
    }
    return RunComparison(
        sides, letter, resultPath, settings, report, services,
        [&](ResultWriter& writer, const MergeContext& context) {
            return mergeBoth(older, newer, writer, context, services.work);
        },
        [&] {
            for (auto& snapshot : snapshots) snapshot.reset();
        });
}

}  // namespace

CompareOutcome RunComparison(const ComparedSides& sides, char letter, const std::filesystem::path& resultPath,
                             const CompareSettings& settings, CompareReport& report, CompareServices& services,
                             const MergeStep& merge, const std::function<void()>& merged) {
    // Modified files wait for the whole set of changes, which the package database is asked once.
    std::optional<ExplainingReport> explaining;
    if (services.packages)
        explaining.emplace(report, *services.packages, PackageWindow{sides.olderUtc, sides.newerUtc});
    CompareReport& target = explaining ? static_cast<CompareReport&>(*explaining) : report;
    report.SetChanges("Changes since " + sides.olderName + " to " + sides.newerName);
    report.SetSnapshots(sides.olderName, sides.newerName, sides.olderUtc, sides.newerUtc);
    if (sides.rootsDiffer) report.SetRoots(sides.olderRoot, sides.newerRoot);

    {
        auto writer = ResultWriter::Create(resultPath);
        if (!writer) return FailedOutcome(writer.status());
        const MergeContext context{settings,        target,          services.progress, services.work,
                                   services.owners, sides.olderRoot, sides.newerRoot};
        if (auto done = merge(**writer, context); !Going(done)) return done;
        // Older SnapShots record no identities: no phase of its own to show.
        if (settings.movedFiles && (*writer)->MayHoldMoves()) {
            services.progress.SetProgressText("Finding moved files...");
            services.work.doYield();
            if (Status paired = (*writer)->PairMoves(); !paired) return FailedOutcome(paired);
        }
        if (explaining) {
            services.progress.SetProgressText("Explaining changes by package...");
            services.work.doYield();
            if (Status told = explaining->Explain(**writer); !told) return FailedOutcome(told);
        }
        if (Status finished = (*writer)->Finish(); !finished) return FailedOutcome(finished);
    }
    if (merged) merged();

    report.SetDrive(sides.drive);
    services.progress.SetProgressText("Loading report... Please wait...");
    services.work.doYield();
    if (Status loaded = report.GetData(letter); !loaded) {
        const std::string where = "Can't load the report from " + resultPath.string() + ": ";
        return FailedOutcome(Status::Fail(loaded.code(), where + loaded.message()));
    }
    report.Show();
    return {};
}

CompareOutcome DropUnfinished(CompareOutcome outcome, CompareServices& services,
                              const std::filesystem::path& resultPath) {
    if (Going(outcome)) return outcome;
    // The hidden report lets go of the result file first; a file left behind by a comparison that did
    // not complete would look like a result.
    services.reports.DiscardReport();
    if (Status deleted = DeleteResultFile(resultPath); !deleted) {
        if (outcome.kind == CompareOutcome::Stopped) return FailedOutcome(deleted);
        outcome.message += "\n" + deleted.message();
    }
    return outcome;
}

CompareOutcome CompareSnapshots(const CompareRequest& request, CompareServices& services) {
    const CompareSettings settings = CompareSettings::Read(services.settings);
    CompareReport& report = services.reports.NewReport();

    const std::filesystem::path resultPath =
        request.resultPath.empty() ? services.store.ResultPath(request.driveLetter) : request.resultPath;

    // Reading needs no right to write the Data folder: the result goes to a folder of its own.
    // Files from anywhere are no drive's: no scan or deletion of the store touches them.
    Result<std::optional<FileLock>> lock = std::optional<FileLock>();
    if (!givenFiles(request))
        lock = ShareDrive(services.store, request.driveLetter, [&services] { services.work.doYield(); });
    Status ready = lock ? services.store.EnsureResultFolder(request.driveLetter) : lock.status();
    if (!ready) {
        services.reports.DiscardReport();
        return FailedOutcome(ready);
    }
    return DropUnfinished(compare(request, resultPath, settings, report, services), services, resultPath);
}

}  // namespace quorin
