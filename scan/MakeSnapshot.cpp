#include "scan/MakeSnapshot.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Version.h"
#include "scan/FolderWalker.h"
#include "scan/WalkSink.h"
#include "store/DriveLock.h"
#include "store/SnapName.h"
#include "store/SnapshotWriter.h"
#include "store/SnapshotWriter2.h"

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

// Walks the drive into the writer and finishes the file: true once it is complete, false when
// the walk was stopped. The writer is still open on every way out.
template <typename Writer>
Result<bool> Write(Writer& writer, WalkSink& sink, const Drive& drive, const SnapshotScan& scan,
                   const WorkContext& work, ScanCounters* counters, const MadeRecord& made) {
    ScanFingerprint fingerprint;
    if (scan.fingerprint && scan.formatVersion == kSnapshotFormat2) fingerprint = *scan.fingerprint;
    // Read before the new file joins the drive's SnapShots; with the drive locked, none is added meanwhile.
    if (!fingerprint.rehash && !fingerprint.InForce(drive.path()).empty())
        fingerprint.prior =
            std::make_shared<const PriorFingerprints>(PriorFingerprints::Load(scan.store, drive.letter));
    FolderWalker walker(sink, scan.exclusion, work, counters, {}, std::move(fingerprint));
    Result<WalkEnd> walked = walker.ScanFolder(scan.listing, drive.mountPoint, drive.path());
    if (!walked) return walked.status();
    if (*walked == WalkEnd::Stopped) return false;
    if (Status finished = writer.Finish(made); !finished) return finished;
    return true;
}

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
    MadeRecord made;
    made.utc = moment;
    made.zone = scan.zone;
    made.version = std::string(kProgramVersion);
    Result<bool> written = false;
    if (scan.formatVersion == kSnapshotFormat2) {
        Result<std::unique_ptr<SnapshotWriter2>> writer =
            SnapshotWriter2::Create(tmp, drive.letter, drive.mountPoint.native());
        if (!writer) return writer.status();
        SnapshotSink sink(**writer);
        written = Write(**writer, sink, drive, scan, work, counters, made);
    } else {
        Result<std::unique_ptr<SnapshotWriter>> writer = SnapshotWriter::Create(tmp, scan.separators);
        if (!writer) return writer.status();
        WriterSink sink(**writer, drive.letter);
        written = Write(**writer, sink, drive, scan, work, counters, made);
    }
    if (!written) return written.status();
    if (!*written) return SnapshotMade{true, {}};
    if (Status renamed = RenameNoReplace(tmp, mdb); !renamed) return renamed;
    cleanup.keep();
    // The SnapShot is complete either way; this only makes its name survive a power cut.
    (void)SyncFolder(folder);
    return SnapshotMade{false, DecodeSnapName(*stem)};
}

}  // namespace quorin
