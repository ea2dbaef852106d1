/*
 * Formats the SnapShot date-time text and parses it back. Parsing moves one cursor, pos, through
 * the small helpers number and expect, then checks the ranges of the fields and the day of the
 * month.
 */
#include "platform/DateTimeText.h"

#include <cstdio>

namespace quorin {

std::string FormatDateTimeText(const DateTime& dt) {
    char buffer[64];
    // At exact midnight the time is left out, so 1 Feb 2024 00:00:00 becomes "01/02/2024", and the
    // parser accepts the date alone.
    if (dt.hour == 0 && dt.minute == 0 && dt.second == 0)
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", dt.day, dt.month, dt.year);
    else
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", dt.day, dt.month, dt.year, dt.hour,
                      dt.minute, dt.second);
    return buffer;
}

DateTime LocalDateTime(std::time_t moment) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
    localtime_r(&moment, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

namespace {

// Reads exactly `digits` digits at pos.
bool number(std::string_view text, std::size_t& pos, int digits, int& out) {
    // A sign or a blank among the digits fails, and pos moves only on success; "07" with two
    // digits gives 7.
    if (pos + digits > text.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool validDate(const DateTime& dt) {
    // February is given 29 here; the last line drops the 29th outside leap years: 2000 is a leap
    // year, 2100 is not.
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > days[dt.month - 1]) return false;
    const bool leap = (dt.year % 4 == 0 && dt.year % 100 != 0) || dt.year % 400 == 0;
    return !(dt.month == 2 && dt.day == 29 && !leap);
}

}  // namespace

std::optional<DateTime> ParseDateTimeText(std::string_view text, char date, char time) {
    DateTime dt;
    std::size_t pos = 0;
    if (!number(text, pos, 2, dt.day) || !expect(text, pos, date) || !number(text, pos, 2, dt.month) ||
        !expect(text, pos, date) || !number(text, pos, 4, dt.year))
        return std::nullopt;
    // Text that ends after the year leaves the time at 00:00:00. Anything more needs one blank, a
    // full time and nothing trailing.
    if (pos < text.size()) {
        if (!expect(text, pos, ' ') || !number(text, pos, 2, dt.hour) || !expect(text, pos, time) ||
            !number(text, pos, 2, dt.minute) || !expect(text, pos, time) || !number(text, pos, 2, dt.second) ||
            pos != text.size())
            return std::nullopt;
        // "24:00:00" and a leap second of 60 are refused.
        if (dt.hour > 23 || dt.minute > 59 || dt.second > 59) return std::nullopt;
    }
    if (!validDate(dt)) return std::nullopt;
    return dt;
}

}  // namespace quorin
