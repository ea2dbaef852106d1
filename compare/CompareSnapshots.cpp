#include "compare/CompareSnapshots.h"

#include <climits>
#include <utility>

#include "compare/CompareSettings.h"
#include "compare/FolderFeed.h"
#include "compare/SnapshotMerge.h"
#include "platform/DateTimeText.h"
#include "store/DriveLock.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotOrder.h"
#include "store/SnapshotReader.h"

namespace quorin {

namespace {

struct OpenedSnapshot {
    std::unique_ptr<SnapshotReader> reader;
    FolderScan* folders = nullptr;
};

// Starts the pass over the folders, then lets the window work and tests the stop flag.
CompareOutcome openFolders(OpenedSnapshot& snapshot, const WorkContext& work) {
    auto folders = snapshot.reader->Folders();
    if (!folders) return FailedOutcome(folders.status());
    snapshot.folders = *folders;
    work.doYield();
    if (work.stopRequested()) return StoppedOutcome();
    return {};
}

// Sets the total bar from both folder counts, then merges into a fresh result database.
CompareOutcome mergeIntoResult(OpenedSnapshot (&snapshots)[2], const std::filesystem::path& resultPath,
                               const CompareSettings& settings, CompareReport& report, CompareServices& services) {
    // From here on each SnapShot is read on a thread of its own, starting with its folder count.
    FolderFeed older(*snapshots[0].reader, *snapshots[0].folders);
    FolderFeed newer(*snapshots[1].reader, *snapshots[1].folders);
    std::int64_t total = 0;
    for (FolderFeed* feed : {&older, &newer}) {
        auto count = feed->FolderCount();
        if (!count) return FailedOutcome(count.status());
        total += *count;
    }
    services.progress.SetTotalMaximum(total > INT_MAX ? INT_MAX : static_cast<int>(total));

    auto writer = ResultWriter::Create(resultPath);
    if (!writer) return FailedOutcome(writer.status());
    SnapshotMerge merge(**writer, settings, report, services.progress, services.work);
    if (auto merged = merge.Run(older, newer); !Going(merged)) return merged;
    if (Status finished = (*writer)->Finish(); !finished) return FailedOutcome(finished);
    return {};
}

CompareOutcome compare(const std::string& older, const std::string& newer, char letter,
                       const std::filesystem::path& resultPath, const CompareSettings& settings, CompareReport& report,
                       CompareServices& services) {
    OpenedSnapshot snapshots[2];  // older, newer
    const std::string* names[2] = {&older, &newer};
    for (int i = 0; i < 2; ++i) {
        auto reader = SnapshotReader::Open(services.store.SnapshotPath(letter, *names[i]), *names[i]);
        if (!reader) return FailedOutcome(reader.status());
        if (Status own = (*reader)->CheckDrive(letter); !own) return FailedOutcome(own);
        snapshots[i].reader = std::move(reader.value());
    }
    for (OpenedSnapshot& snapshot : snapshots)
        if (auto opened = openFolders(snapshot, services.work); !Going(opened)) return opened;
    if (auto merged = mergeIntoResult(snapshots, resultPath, settings, report, services); !Going(merged)) return merged;
    for (OpenedSnapshot& snapshot : snapshots) snapshot.reader.reset();

    report.SetDrive(std::string(1, letter) + ":");
    services.progress.SetProgressText("Loading report... Please wait...");
    services.work.doYield();
    if (Status loaded = report.GetData(letter); !loaded) {
        const std::string where = "Can't load the report from " + resultPath.string() + ": ";
        return FailedOutcome(Status::Fail(loaded.code(), where + loaded.message()));
    }
    report.Show();
    return {};
}

}  // namespace

CompareOutcome CompareSnapshots(const CompareRequest& request, CompareServices& services) {
    const CompareSettings settings = CompareSettings::Read(services.settings);
    const auto [older, newer] = OlderAndNewer(services.store, request.driveLetter, request.first, request.second);
    CompareReport& report = services.reports.NewReport();
    report.SetChanges("Changes since " + older + " to " + newer);
    report.SetSnapshots(older, newer);

    const std::filesystem::path resultPath =
        request.resultPath.empty() ? services.store.ResultPath(request.driveLetter) : request.resultPath;

    auto lock = LockDrive(services.store, request.driveLetter, [&services] { services.work.doYield(); });
    if (!lock) {
        services.reports.DiscardReport();
        return FailedOutcome(lock.status());
    }
    CompareOutcome outcome = compare(older, newer, request.driveLetter, resultPath, settings, report, services);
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

std::pair<std::string, std::string> OlderAndNewer(const SnapshotStore& store, char letter, const std::string& first,
                                                  const std::string& second) {
    // Ordered as in the SnapShot list.
    const SnapshotMoment a = MomentOf(first, ReadMadeUtc(store.SnapshotPath(letter, first)));
    const SnapshotMoment b = MomentOf(second, ReadMadeUtc(store.SnapshotPath(letter, second)));
    return b < a ? std::pair{second, first} : std::pair{first, second};
}

}  // namespace quorin
