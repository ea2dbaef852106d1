#pragma once
// The stored text forms of a file's size and last-write time. They run once per file, so they
// write into a caller's buffer and keep what they learn about the time zone.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/LocaleSeparators.h"

namespace quorin {

// Room for any size text and any time text, with a NUL to spare.
inline constexpr std::size_t kRowTextBuffer = 32;

// Decimal digits: no sign, no separators, no leading zeros; returns the length.
std::size_t FormatFileSize(std::uint64_t size, char* out);

// "dd/mm/yyyy hh:mm:ss", day first, in local time, fractions cut off (the caller passes whole
// seconds, floored). Each time is shifted by the offset in force on its own date, as localtime_r
// gives it, so a daylight-saving change between two scans doesn't change an untouched file's text.
class ModifiedTimeText {
public:
    // Takes the time zone (tzset) as it is now; build one per scan.
    explicit ModifiedTimeText(DateTimeSeparators separators);
    // Returns the length (19 for years 0 to 9999).
    std::size_t Format(std::int64_t secondsUtc, char* out);
    // The same with the offset from UTC given, for a zone other than this machine's.
    std::size_t FormatAt(std::int64_t secondsUtc, long offset, char* out) const;

private:
    long offsetAt(std::int64_t secondsUtc);

    // Offsets per UTC day: a zone changes its offset a few times a year, never back and forth
    // within one day. The table holds some 45 years of days, so even times spread evenly over
    // decades (a generated tree) rarely ask localtime_r.
    struct Slot {
        std::int64_t day = INT64_MIN;
        long offset = 0;
    };
    std::array<Slot, 16384> cache_{};
    DateTimeSeparators separators_;
};

}  // namespace quorin
