#pragma once
// The folders a comparison can't speak for: those either SnapShot could not read or left out of
// its scan. Files there would show as deleted or new only because one side did not look, so such a
// folder and every folder below it are passed over on both sides. One SnapShot's records are
// enough: an older SnapShot without them is still compared against the other's.
//
// The records may grow while the merge runs (the drive read as the merge goes): Follow takes what
// they gained, which always comes before the folders it concerns reach the merge.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compare/MergeInput.h"

namespace quorin {

struct NotComparedFolder {
    std::string put;     // stored form, such as "C:\HOME\ANNA\"
    std::string reason;  // such as "could not be read in the SnapShot <name>: Permission denied"
};

class NotCompared {
public:
    // Both records are followed by reference: they must outlive this.
    NotCompared(const SnapshotRecords& older, const SnapshotRecords& newer);

    // Takes the folders the records gained since the last call.
    void Follow();
    // The top folders in ascending order, none below another, each with every reason given for it.
    std::vector<NotComparedFolder> Tops() const;
    // The tops a report lists: a folder both scans left out by the same choice of the user (the
    // do-not-scan list, the program's own folders) is no news, and listed it would keep an
    // unchanged drive from ever showing "No changes"; it is passed over all the same.
    std::vector<NotComparedFolder> Told() const;
    // Whether a folder is at or below a top folder (NOCASE), by one binary search.
    bool Covers(std::string_view folder) const;
    bool empty() const { return tops_.empty(); }

private:
    void Cover(const std::string& put);

    std::array<const SnapshotRecords*, 2> sides_;
    std::array<std::size_t, 2> unreadTaken_{}, excludedTaken_{};
    std::vector<std::string> tops_;  // ascending, none below another
};

}  // namespace quorin
