#pragma once
// The comparison of two SnapShots of one drive: a merge of their sorted folder lists and, per
// common folder, of the sorted file lists. New and deleted files go to the drive's result database
// ("tempcomp.tmp" in the results folder), where a deleted and a new file that are one file become a
// move (MovedFiles); modified files go straight to the report.
#include <filesystem>
#include <string>

#include "compare/CompareSinks.h"
#include "platform/OwnerNames.h"
#include "platform/PackageDatabase.h"
#include "platform/SettingsStore.h"
#include "store/SnapshotStore.h"
#include "store/Work.h"

namespace quorin {

struct CompareRequest {
    std::string first;   // display names in the order the user chose them;
    std::string second;  // the older one is found by date
    char driveLetter = 'C';
    // Where the new and deleted files go: empty for the drive's "tempcomp.tmp", which the report
    // window shows; a private file (SnapshotStore::PrivateResultPath) for a report of its own.
    std::filesystem::path resultPath;
    // Where the drive is mounted on this machine, for the real paths of the files; empty when not
    // known.
    std::string mountPoint = {};
    // Two SnapShot files from anywhere in place of the drive's, each of the drive it records and
    // known by its path: folders are matched below each one's drive root. `driveLetter` then only
    // names the results folder; the drive shown is both letters when they differ.
    std::filesystem::path firstFile = {};
    std::filesystem::path secondFile = {};
};

struct CompareServices {
    SettingsStore& settings;  // the trace switches, ExTrack, ExcludeT: read afresh
    const SnapshotStore& store;
    CompareReportHost& reports;
    CompareProgress& progress;
    const WorkContext& work;
    OwnerNames& owners;  // the names of owner changes: the machine's users and groups, handed in by the program
    // The package manager's records, to say which changes it explains; none leaves them unsaid.
    PackageDatabase* packages = nullptr;
};

struct CompareOutcome {
    enum Kind { Completed, Stopped, Failed };
    Kind kind = Completed;
    std::string message;               // for Failed: what went wrong, naming the file
    StatusCode code = StatusCode::Ok;  // for Failed: the kind of failure; Stopped for Stopped
};

// Shares the drive's lock with other comparisons until the report has its data; a drive that a scan
// or a deletion holds is a Busy failure. Under the lock each SnapShot is opened once; the older is
// the one of the earlier moment (store/SnapshotOrder.h: its own Made.Utc where it has one, else the
// date-time of its name as local time), equal ones keep the order given, and a name that is not a
// date-time, in a SnapShot without a Made.Utc, counts as older than every dated one.
CompareOutcome CompareSnapshots(const CompareRequest& request, CompareServices& services);

}  // namespace quorin
