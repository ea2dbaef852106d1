#pragma once
// `quorin --compare LETTER [FIRST SECOND]`: the window starts with the Trace Report of two
// SnapShots of a drive, named as quorin-cli names them (cli/SnapshotNames.h); the previous and
// the latest when none is named. A request that can't be met is told in a message box, and the
// program ends with quorin-cli's exit status for it.
#include <QStringList>

#include <optional>
#include <string>

#include "platform/Result.h"

namespace quorin {

class frmMain;

struct CompareAtStart {
    std::string letter, first, second;  // as given
};

// The request among the program's arguments (its name first); nullopt when there is none,
// BadRequest when it is incomplete.
Result<std::optional<CompareAtStart>> ParseCompareAtStart(const QStringList& arguments);

// Once the window is loaded: the drive and both SnapShots resolved, and the comparison started as
// soon as the event loop runs. nullopt then; else the message was shown and this is the exit status.
std::optional<int> StartCompareAtStart(frmMain& window, const CompareAtStart& request);

}  // namespace quorin
