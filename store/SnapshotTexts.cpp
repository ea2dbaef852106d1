/*
 * Turns file sizes and UTC seconds into row texts: sizes as decimal digits, times as day, month,
 * year, hour, minute and second in local time. The local offset comes from localtime_r and is
 * cached per UTC day in cache_. The calendar date comes from a days-to-date calculation, so years
 * outside 0..9999 still format. ModifiedTimeText calls tzset once, when it is constructed.
 */
#include "store/SnapshotTexts.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace quorin {

namespace {

// Rounds toward negative infinity: floorDiv(-1, 86400) is -1, not 0, so the second before 1970
// falls on 1969-12-31.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct Civil {
    std::int64_t year;
    int month, day;
};

// Days since 1970-01-01 to a proleptic Gregorian date, exact for negative days too.
Civil civilFromDays(std::int64_t z) {
    // Counting from 0000-03-01 puts the leap day at the end of each year; an era is 400 years of
    // 146097 days. Trace for z = 0: z = 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, day 1,
    // month 1, year 369 + 1600 + 1 = 1970.
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

void two(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// tm_gmtoff is seconds east of UTC. Returns false when localtime_r can't convert the time.
bool offsetOf(std::int64_t seconds, long& offset) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return false;
    offset = tm.tm_gmtoff;
    return true;
}

}  // namespace

std::size_t FormatFileSize(std::uint64_t size, char* out) {
    // No terminator is written; the result is the digit count.
    return static_cast<std::size_t>(std::to_chars(out, out + kRowTextBuffer, size).ptr - out);
}

ModifiedTimeText::ModifiedTimeText(DateTimeSeparators separators) : separators_(separators) { tzset(); }

long ModifiedTimeText::offsetAt(std::int64_t seconds) {
    const std::int64_t day = floorDiv(seconds, 86400);
    // The slot is chosen by masking the day with cache_.size() - 1. A slot holding another day is
    // a miss and is overwritten below.
    Slot& slot = cache_[static_cast<std::size_t>(day) & (cache_.size() - 1)];
    if (slot.day == day) return slot.offset;
    long first = 0, last = 0;
    // Times localtime_r can't take (beyond its year range) are written in UTC.
    if (!offsetOf(day * 86400, first) || !offsetOf(day * 86400 + 86399, last)) {
        long exact = 0;
        return offsetOf(seconds, exact) ? exact : 0;
    }
    if (first != last) {
        // A transition on this day: ask for the exact second, and keep nothing.
        long exact = first;
        offsetOf(seconds, exact);
        return exact;
    }
    slot = {day, first};
    return first;
}

std::size_t ModifiedTimeText::Format(std::int64_t secondsUtc, char* out) {
    return FormatAt(secondsUtc, offsetAt(secondsUtc), out);
}

// The fast path writes exactly 19 characters with no terminator. For example, 0 with '.' and ':'
// as separators and offset 0 gives "01.01.1970 00:00:00".
std::size_t ModifiedTimeText::FormatAt(std::int64_t secondsUtc, long offset, char* out) const {
    const std::int64_t local = secondsUtc + offset;
    const std::int64_t days = floorDiv(local, 86400);
    const int secondOfDay = static_cast<int>(local - days * 86400);
    const Civil c = civilFromDays(days);
    const int h = secondOfDay / 3600, m = secondOfDay / 60 % 60, s = secondOfDay % 60;
    if (c.year < 0 || c.year > 9999) {
        const int n = std::snprintf(out, kRowTextBuffer, "%02d%c%02d%c%04lld %02d%c%02d%c%02d", c.day, separators_.date,
                                    c.month, separators_.date, static_cast<long long>(c.year), h, separators_.time, m,
                                    separators_.time, s);
        // snprintf returns the untruncated length, so the count is clamped to what it actually
        // wrote, kRowTextBuffer - 1.
        return n < 0                                          ? 0
               : static_cast<std::size_t>(n) < kRowTextBuffer ? static_cast<std::size_t>(n)
                                                              : kRowTextBuffer - 1;
    }
    const int year = static_cast<int>(c.year);
    two(out, c.day);
    out[2] = separators_.date;
    two(out + 3, c.month);
    out[5] = separators_.date;
    two(out + 6, year / 100);
    two(out + 8, year % 100);
    out[10] = ' ';
    two(out + 11, h);
    out[13] = separators_.time;
    two(out + 14, m);
    out[16] = separators_.time;
    two(out + 17, s);
    return 19;
}

}  // namespace quorin
