#include "compare/CompareWithNow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "compare/CompareSettings.h"
#include "compare/ComparisonSteps.h"
#include "compare/FactsFeed.h"
#include "compare/LiveFeed.h"
#include "compare/SnapshotMerge.h"
#include "compare/WalkDrive.h"
#include "platform/DateTimeText.h"
#include "platform/LocalZone.h"
#include "platform/Version.h"
#include "scan/DriveMounted.h"
#include "scan/PriorFingerprints.h"
#include "scan/ScanExclusion.h"
#include "scan/ScanFingerprint.h"
#include "store/DriveLock.h"
#include "store/OpenedSnapshot.h"
#include "store/SnapName.h"

namespace quorin {

namespace {

// The name a SnapShot taken at `moment` would get: a second on while one of that name is there.
std::string nameAt(const SnapshotStore& store, char letter, std::time_t moment) {
    for (;; ++moment) {
        const std::string stem = EncodeSnapName(FormatDateTimeText(LocalDateTime(moment)));
        std::error_code ec;
        if (!std::filesystem::exists(store.DriveFolder(letter) / (stem + ".mdb"), ec)) return DecodeSnapName(stem);
    }
}

std::string_view withoutSlash(std::string_view root) {
    while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
    return root;
}

// The walk on a thread of its own, with what the caller's thread reads of it at its yields. It
// never calls the caller's work: a window's yield must run on the window's thread.
class Walk {
public:
    Walk(const Drive& drive, const ScanSources& scan, LiveFeed& feed) : drive_(drive), scan_(scan), feed_(feed) {
        work_.stopFlag = &stop_;
        work_.yield = [this] { Yielded(); };
        work_.status = [this](std::string_view shown) {
            std::lock_guard lock(mutex_);
            shown_.assign(shown);
            shownNew_ = true;
        };
    }
    ~Walk() { End(); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    void Start(const ScanExclusion& exclusion, ScanFingerprint fingerprint) {
        thread_ = std::thread([this, &exclusion, fingerprint = std::move(fingerprint)]() mutable {
            Status end = Status::Ok();
            try {
                end = WalkDrive(feed_, drive_, scan_.listing, exclusion, std::move(fingerprint), work_, &counters_);
            } catch (const std::exception& e) {
                end = Status::Fail(StatusCode::Failed, e.what());
            }
            {
                std::lock_guard lock(mutex_);
                published_ = counters_;
                ended_ = end;
            }
            feed_.Finish(end);
        });
    }
    // Asked by the caller's thread; heard at the walk's next yield.
    void Stop() { stopAsked_ = true; }
    // Once the merge is done with the feed: stops it, so a hand-over waiting for room ends (also
    // the last one, after the walk), and waits for the walk.
    void End() {
        if (!thread_.joinable()) return;
        stopAsked_ = true;
        feed_.Stop();
        thread_.join();
    }
    // The caller's thread: the counters and the folder shown so far. The mount table is asked a
    // few times a second, as a scan asks it, and here: the watch is the caller's.
    void Follow(ScanCounters* counters, const WorkContext& work) {
        if (scan_.mounts && !gone_ && std::chrono::steady_clock::now() >= nextLook_) {
            nextLook_ = std::chrono::steady_clock::now() + kMountLookEvery;
            if (scan_.mounts->Changed() && !StillMounted(scan_.drives, drive_)) {
                gone_ = true;
                stopAsked_ = true;
            }
        }
        std::string shown;
        bool shownNew = false;
        {
            std::lock_guard lock(mutex_);
            if (counters) *counters = published_;
            if (shownNew_) {
                shown.swap(shown_);
                shownNew = true;
                shownNew_ = false;
            }
        }
        if (shownNew && work.status) work.status(shown);
    }
    // After End: how the walk ended, and whether the drive went away meanwhile.
    Status Ended() {
        std::lock_guard lock(mutex_);
        return ended_ ? *ended_ : Status::Ok();
    }
    bool Gone() const { return gone_; }

private:
    void Yielded() {
        {
            std::lock_guard lock(mutex_);
            published_ = counters_;
        }
        stop_ = stopAsked_;
    }

    const Drive& drive_;
    const ScanSources& scan_;
    LiveFeed& feed_;
    WorkContext work_;
    bool stop_ = false;  // the walk's own, set at its yields
    std::atomic<bool> stopAsked_{false};
    bool gone_ = false;                                 // the caller's
    std::chrono::steady_clock::time_point nextLook_{};  // the caller's
    ScanCounters counters_;                             // the walk's own

    std::mutex mutex_;
    ScanCounters published_;
    std::string shown_;
    bool shownNew_ = false;
    std::optional<Status> ended_;

    std::thread thread_;
};

// The do-not-scan list and the Fingerprint list as RunScan reads them, with the SnapShot's entries.
struct Reading {
    ScanExclusion exclusion;
    ScanFingerprint fingerprint;
};

Reading readingOf(const Drive& drive, const ScanSources& scan, const std::vector<std::string>& fingerprinted) {
    Reading reading{ScanExclusion::Read(scan.settings), ScanFingerprint::Read(scan.settings)};
    reading.exclusion.ownFolders.push_back(scan.store.dataFolder());
    if (!scan.settingsFolder.empty()) reading.exclusion.ownFolders.push_back(scan.settingsFolder);
    std::vector<std::string>& folders = reading.fingerprint.folders;
    for (const auto* list : {&scan.fingerprintFolders, &fingerprinted})
        for (const std::string& folder : *list)
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    if (scan.rehash) reading.fingerprint.rehash = true;
    // Read before the walk; with the drive locked, no SnapShot is added meanwhile.
    if (!reading.fingerprint.rehash && !reading.fingerprint.InForce(drive.path()).empty())
        reading.fingerprint.prior =
            std::make_shared<const PriorFingerprints>(PriorFingerprints::Load(scan.store, drive.letter));
    return reading;
}

CompareOutcome compareNow(const Drive& drive, const CompareNowRequest& request, const ScanSources& scan,
                          const std::filesystem::path& resultPath, const CompareSettings& settings,
                          CompareReport& report, CompareServices& services, ScanCounters* counters) {
    const char letter = drive.letter;
    const std::string root = drive.mountPoint.string();
    auto opened =
        OpenedSnapshot::Open(services.store.SnapshotPath(letter, request.snapshot), request.snapshot, letter, root);
    if (!opened) return FailedOutcome(opened.status());
    std::optional<OpenedSnapshot> kept(std::move(opened.value()));
    OpenedSnapshot& stored = *kept;
    if (Status own = stored.CheckDrive(); !own) return FailedOutcome(own);
    if (!ComparesWithNow(stored.FormatVersion()))
        return FailedOutcome(Status::Fail(StatusCode::BadRequest, "The SnapShot " + request.snapshot +
                                                                      " is of an older format: compare it with a "
                                                                      "SnapShot of the drive"));
    const Reading reading = readingOf(drive, scan, stored.Rows().Fingerprinted());

    // The moment read here is the walk's, as a scan's is read before its walk.
    const std::time_t moment = scan.clock.Now();
    SnapshotRecords live{nameAt(services.store, letter, moment)};
    MadeRecord made;
    made.utc = moment;
    made.zone = LocalZoneName();
    made.version = std::string(kProgramVersion);
    made.root = root;
    made.drive = std::string(1, letter);
    live.made = made;
    // Equal moments keep the order the user gave: the SnapShot first, then now.
    const bool nowOlder = MomentOf(live.name, moment) < stored.Moment();

    std::string storedRoot = stored.DriveRoot().empty() ? root : stored.DriveRoot();
    ComparedSides sides{stored.DisplayName(), live.name, stored.MadeUtc(), moment, storedRoot, root, false, {}};
    if (stored.DriveRoot().empty()) sides.olderRoot = sides.newerRoot = root;
    sides.rootsDiffer = withoutSlash(sides.olderRoot) != withoutSlash(sides.newerRoot);
    sides.drive = std::string(1, letter) + ":";
    if (nowOlder) {
        std::swap(sides.olderName, sides.newerName);
        std::swap(sides.olderUtc, sides.newerUtc);
        std::swap(sides.olderRoot, sides.newerRoot);
    }

    // Declared before the walk, which uses them until it ends.
    std::optional<FactsFeed> storedFeed;
    std::optional<LiveFeed> liveFeed;
    // The caller's yields, on this thread, also show the walk's progress and pass a stop on to it.
    std::optional<Walk> walk;
    WorkContext work = services.work;
    work.yield = [&] {
        if (walk) walk->Follow(counters, services.work);
        services.work.doYield();
        if (walk && services.work.stopRequested()) walk->Stop();
    };
    CompareServices merging{services.settings, services.store,   services.reports, services.progress, work,
                            services.owners,   services.packages};

    return RunComparison(
        sides, letter, resultPath, settings, report, merging,
        [&](ResultWriter& writer, const MergeContext& context) -> CompareOutcome {
            storedFeed.emplace(stored);
            work.doYield();
            if (services.work.stopRequested()) return StoppedOutcome();
            // The drive's folders are about as many as the SnapShot's, for the bar.
            Result<std::int64_t> guess = storedFeed->FolderCount();
            liveFeed.emplace(letter, std::move(live), guess ? *guess : 0, [&] {
                work.doYield();
                return !services.work.stopRequested();
            });
            walk.emplace(drive, scan, *liveFeed);
            walk->Start(reading.exclusion, reading.fingerprint);
            FactsInput& olderInput = nowOlder ? static_cast<FactsInput&>(*liveFeed) : *storedFeed;
            FactsInput& newerInput = nowOlder ? static_cast<FactsInput&>(*storedFeed) : *liveFeed;
            CompareOutcome merged = MergeSnapshots(olderInput, newerInput, writer, context);
            walk->End();
            walk->Follow(counters, services.work);
            const Status walked = walk->Ended();
            // Gone before the walk's first yield or after its last: the root may have been opened on
            // the empty folder under the mount.
            bool gone = walk->Gone();
            if (walked && !gone && scan.mounts && scan.mounts->Changed() && !StillMounted(scan.drives, drive))
                gone = true;
            if (gone)
                return FailedOutcome(
                    Status::Fail(StatusCode::NotReady,
                                 "Drive " + drive.path() + " was unmounted during the scan. Nothing was compared."));
            // A walk stopped by the merge's own failure tells nothing; one that failed tells why.
            const bool walkStopped = walked.code() == StatusCode::Stopped;
            if (!walked && !walkStopped)
                return FailedOutcome(
                    Status::Fail(walked.code(), "Drive " + drive.path() + " could not be read. " + walked.message()));
            if (!Going(merged) && merged.code != StatusCode::Stopped) return merged;
            if (walkStopped || !Going(merged)) return StoppedOutcome();
            if (request.walked) {
                ScanCounters total;
                walk->Follow(&total, {});
                request.walked(total);
            }
            return merged;
        },
        [&] {
            walk.reset();
            liveFeed.reset();
            storedFeed.reset();
            kept.reset();
        });
}

}  // namespace

bool ComparesWithNow(int formatVersion) { return formatVersion == kSnapshotFormat2; }

CompareOutcome CompareWithNow(const Drive& drive, const CompareNowRequest& request, const ScanSources& scan,
                              CompareServices& services, ScanCounters* counters) {
    const CompareSettings settings = CompareSettings::Read(services.settings);
    CompareReport& report = services.reports.NewReport();
    const std::filesystem::path resultPath =
        request.resultPath.empty() ? services.store.ResultPath(drive.letter) : request.resultPath;
    // As a scan holds it: no other run adds, deletes or renames the drive's SnapShots meanwhile.
    auto lock = LockDrive(services.store, drive.letter, [&services] { services.work.doYield(); });
    Status ready = lock ? services.store.EnsureResultFolder(drive.letter) : lock.status();
    if (!ready) {
        services.reports.DiscardReport();
        return FailedOutcome(ready);
    }
    return DropUnfinished(compareNow(drive, request, scan, resultPath, settings, report, services, counters), services,
                          resultPath);
}

}  // namespace quorin
