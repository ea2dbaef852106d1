#pragma once
// When a SnapShot was taken, as one key for the SnapShot list and for the comparison's older and
// newer: the moment in its table Made where it has one, else the date-time of its name read as
// local time; the name's date-time then settles a tie (two scans in one second, whose names moved
// on by a second). Names that are no date-time, in a SnapShot without a moment, come first.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace quorin {

using SnapshotMoment = std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>;

// Made.Utc of a SnapShot of format version 1, for the SnapShot list; nothing for an older one, or
// one that can't be read (the comparison says why when it opens it, store/OpenedSnapshot.h).
std::optional<std::int64_t> ReadMadeUtc(const std::filesystem::path& snapshot);

SnapshotMoment MomentOf(std::string_view displayName, std::optional<std::int64_t> madeUtc);

}  // namespace quorin
