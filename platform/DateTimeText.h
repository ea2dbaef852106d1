#pragma once
// The date-time text that names a SnapShot: "dd/mm/yyyy hh:mm:ss" in local time, 24-hour clock,
// and the date alone at exactly midnight. It is formed here and parsed back here, so the sort and
// the comparison read exactly what the scan wrote.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    auto operator<=>(const DateTime&) const = default;
};

std::string FormatDateTimeText(const DateTime& dt);
DateTime LocalDateTime(std::time_t moment);
// nullopt for a text that is not a date-time in the form above, with `date` and `time` in place of
// "/" and ":" (the stored last-modified texts take the locale's).
std::optional<DateTime> ParseDateTimeText(std::string_view text, char date = '/', char time = ':');

// The clock is a seam so that tests can name SnapShots at chosen moments.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::time_t Now() = 0;
};

class SystemClock : public Clock {
public:
    std::time_t Now() override { return std::time(nullptr); }
};

class FakeClock : public Clock {
public:
    explicit FakeClock(std::time_t now) : now_(now) {}
    std::time_t Now() override { return now_; }
    void set(std::time_t now) { now_ = now; }

private:
    std::time_t now_;
};

}  // namespace quorin
