#pragma once
// A time zone read from a compiled zone file (TZif, version 2 or later), to tell which moments a
// local date-time text stands for. Only the 64-bit table is used; past its last change the last
// offset holds (the files we read list changes well ahead, so the footer rule is not needed).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/DateTimeText.h"

namespace quorin {

// The moments (seconds since 1970, UTC) a local time stands for: none in the gap of a clock
// change forward, two in the repeated hour of a change back, else one.
struct LocalInstants {
    int count = 0;
    std::int64_t at[2] = {0, 0};

    bool Meets(const LocalInstants& other) const;
};

class TimeZone {
public:
    // The zone `name` (such as "Europe/Berlin") under `root`. Nothing for a name that is not a
    // plain relative zone name, or a file that is missing or not a zone file: a SnapShot carries
    // the name, so it must not lead outside the zone folder.
    static std::optional<TimeZone> Load(std::string_view name,
                                        const std::filesystem::path& root = "/usr/share/zoneinfo");
    static std::optional<TimeZone> Parse(std::string_view bytes);

    LocalInstants Instants(const DateTime& local) const;
    // The offset from UTC in force at a moment (seconds since 1970, UTC), in seconds.
    std::int32_t OffsetAt(std::int64_t utc) const;

private:
    std::vector<std::int64_t> changes_;  // moments the offset changes, ascending
    std::vector<std::int32_t> offsets_;  // offsets_[i] is in force from changes_[i - 1] to changes_[i]
};

// Seconds since 1970 of a date-time read as if it were UTC.
std::int64_t SecondsOfDateTime(const DateTime& dt);

}  // namespace quorin
