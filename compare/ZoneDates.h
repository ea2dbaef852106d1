#pragma once
// Last-modified texts read as moments. Each text is local time in its SnapShot's zone, written
// with the separators of the scan's locale, so one moment reads differently after a change of
// zone or of locale. Two texts stand for the same moment when some moment each can mean is shared
// (a text in a repeated hour means two).
#include <optional>
#include <string_view>

#include "compare/MergeInput.h"
#include "platform/TimeZone.h"

namespace quorin {

class ZoneDates {
public:
    // The zones count only when both SnapShots name theirs, the names differ and both can be
    // loaded; otherwise both texts are read in one zone, the local one of the scans.
    ZoneDates(const SnapshotRecords& older, const SnapshotRecords& newer,
              const std::filesystem::path& zoneRoot = "/usr/share/zoneinfo");

    bool ZonesDiffer() const { return older_.has_value(); }
    // Whether two texts name the same moment; false when either is not a date-time, so such texts
    // are compared as they are. Called for texts that differ, once per row: it allocates nothing.
    bool SameMoment(std::string_view olderText, std::string_view newerText) const;

private:
    std::optional<TimeZone> older_, newer_;
};

// A last-modified text read back, whatever separators the locale gave it.
std::optional<DateTime> ParseModifiedText(std::string_view text);

}  // namespace quorin
