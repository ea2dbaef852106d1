#include "scan/MakeSnapshot.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Version.h"
#include "scan/FolderWalker.h"
#include "scan/WalkSink.h"
#include "store/DriveLock.h"
#include "store/SnapName.h"
#include "store/SnapshotWriter.h"

namespace quorin {

namespace {

// Deletes the unfinished file on every way out but the rename.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    void keep() { path_.clear(); }

private:
    std::filesystem::path path_;
};

}  // namespace

Result<SnapshotMade> MakeSnapshot(const Drive& drive, const SnapshotScan& scan, const WorkContext& work,
                                  ScanCounters* counters) {
    // Held until the SnapShot has its name: no other run picks, fills or renames files here meanwhile.
    auto lock = LockDrive(scan.store, drive.letter, [&work] { work.doYield(); });
    if (!lock) return lock.status();
    if (Status cleaned = scan.store.RemoveLeftovers(drive.letter); !cleaned) return cleaned;
    const std::filesystem::path folder = scan.store.DriveFolder(drive.letter);
    // The moment read here is the scan's: the name may move on by a second when it is taken, the
    // recorded moment stays the true one.
    const std::time_t moment = scan.clock.Now();
    Result<std::string> stem = scan.store.ReserveStem(drive.letter, moment);
    if (!stem) return stem.status();
    const std::filesystem::path tmp = folder / (*stem + ".tmp");
    const std::filesystem::path mdb = folder / (*stem + ".mdb");

    TemporaryFile cleanup(tmp);  // declared before the writer, so the file is closed first
    Result<std::unique_ptr<SnapshotWriter>> writer = SnapshotWriter::Create(tmp, scan.separators);
    if (!writer) return writer.status();

    WriterSink sink(**writer);
    FolderWalker walker(sink, scan.exclusion, work, counters);
    Result<WalkEnd> walked = walker.ScanFolder(scan.listing, drive.mountPoint, drive.path());
    if (!walked) return walked.status();
    if (*walked == WalkEnd::Stopped) {
        writer->reset();
        return SnapshotMade{true, {}};
    }
    MadeRecord made;
    made.utc = moment;
    made.zone = scan.zone;
    made.version = std::string(kProgramVersion);
    if (Status finished = (*writer)->Finish(made); !finished) return finished;
    writer->reset();
    if (Status renamed = RenameNoReplace(tmp, mdb); !renamed) return renamed;
    cleanup.keep();
    // The SnapShot is complete either way; this only makes its name survive a power cut.
    (void)SyncFolder(folder);
    return SnapshotMade{false, DecodeSnapName(*stem)};
}

}  // namespace quorin
