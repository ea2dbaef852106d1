#pragma once
// Last-modified texts of two SnapShots taken in different time zones. Each text is local time in
// its SnapShot's zone, so the same moment reads differently; two texts stand for the same moment
// when some moment each can mean is shared (a text in a repeated hour means two).
#include <optional>
#include <string_view>

#include "compare/MergeInput.h"
#include "platform/TimeZone.h"

namespace quorin {

class ZoneDates {
public:
    // In force only when both SnapShots name their zone, the zones differ and both can be loaded;
    // otherwise texts are compared as they are.
    ZoneDates(const SnapshotRecords& older, const SnapshotRecords& newer,
              const std::filesystem::path& zoneRoot = "/usr/share/zoneinfo");

    bool InForce() const { return older_.has_value(); }
    // Whether the two texts name the same moment; false when either is not a date-time.
    bool SameMoment(std::string_view olderText, std::string_view newerText) const;

private:
    std::optional<TimeZone> older_, newer_;
};

// A last-modified text read back, whatever separators the locale gave it.
std::optional<DateTime> ParseModifiedText(std::string_view text);

}  // namespace quorin
