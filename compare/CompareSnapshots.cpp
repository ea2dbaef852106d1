#include "compare/CompareSnapshots.h"

#include <utility>

#include "compare/CompareSettings.h"
#include "compare/FolderFeed.h"
#include "compare/SnapshotMerge.h"
#include "store/DriveLock.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotOrder.h"
#include "store/SnapshotReader.h"

namespace quorin {

namespace {

// Opens both SnapShots and lets the window work; each is then read on a thread of its own.
CompareOutcome compare(const std::string& older, const std::string& newer, const CompareRequest& request,
                       const std::filesystem::path& resultPath, const CompareSettings& settings, CompareReport& report,
                       CompareServices& services) {
    const char letter = request.driveLetter;
    std::unique_ptr<SnapshotReader> readers[2];  // older, newer
    const std::string* names[2] = {&older, &newer};
    for (int i = 0; i < 2; ++i) {
        auto reader = SnapshotReader::Open(services.store.SnapshotPath(letter, *names[i]), *names[i]);
        if (!reader) return FailedOutcome(reader.status());
        if (Status own = (*reader)->CheckDrive(letter); !own) return FailedOutcome(own);
        readers[i] = std::move(reader.value());
    }

    {
        auto writer = ResultWriter::Create(resultPath);
        if (!writer) return FailedOutcome(writer.status());
        // Each feed counts its folders on its own thread while the window works; a stop asked for
        // meanwhile is honoured before the merge.
        const auto started = [&services] {
            services.work.doYield();
            return !services.work.stopRequested();
        };
        FolderFeed olderFeed(*readers[0], older);
        if (!started()) return StoppedOutcome();
        FolderFeed newerFeed(*readers[1], newer);
        if (!started()) return StoppedOutcome();
        const MergeContext context{settings,      report,          services.progress,
                                   services.work, services.owners, request.mountPoint};
        if (auto merged = MergeSnapshots(olderFeed, newerFeed, **writer, context); !Going(merged)) return merged;
        if (Status finished = (*writer)->Finish(); !finished) return FailedOutcome(finished);
    }
    for (auto& reader : readers) reader.reset();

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

    // Reading needs no right to write the Data folder: the result goes to a folder of its own.
    auto lock = ShareDrive(services.store, request.driveLetter, [&services] { services.work.doYield(); });
    Status ready = lock ? services.store.EnsureResultFolder(request.driveLetter) : lock.status();
    if (!ready) {
        services.reports.DiscardReport();
        return FailedOutcome(ready);
    }
    CompareOutcome outcome = compare(older, newer, request, resultPath, settings, report, services);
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
