#pragma once
// The SnapShot store of a drive named on the command line, for the subcommands that read or change
// its SnapShots. A drive that is not mounted now keeps its SnapShots; only a letter with neither
// a drive nor a folder of SnapShots is unknown (and naming it leaves no empty folder behind).
#include <string_view>

#include "cli/CliEnvironment.h"

namespace quorin::cli {

struct DriveSnapshots {
    char letter;
    SnapshotStore store;
};

// BadRequest for a word that is no letter or an unknown drive.
Result<DriveSnapshots> OpenDriveSnapshots(CliEnvironment& env, std::string_view letterText);

}  // namespace quorin::cli
