#include "compare/ZoneDates.h"

namespace quorin {

ZoneDates::ZoneDates(const SnapshotRecords& older, const SnapshotRecords& newer,
                     const std::filesystem::path& zoneRoot) {
    if (!older.made || !newer.made || older.made->zone.empty() || newer.made->zone.empty() ||
        older.made->zone == newer.made->zone)
        return;
    auto a = TimeZone::Load(older.made->zone, zoneRoot);
    auto b = TimeZone::Load(newer.made->zone, zoneRoot);
    if (!a || !b) return;
    older_ = std::move(a);
    newer_ = std::move(b);
}

// In one zone a local time names one moment, or two that no other local time names: equal
// date-times are the same moment and different ones never are.
bool ZoneDates::SameMoment(std::string_view olderText, std::string_view newerText) const {
    const auto a = ParseModifiedText(olderText);
    if (!a) return false;
    const auto b = ParseModifiedText(newerText);
    if (!b) return false;
    if (!ZonesDiffer()) return *a == *b;
    return older_->Instants(*a).Meets(newer_->Instants(*b));
}

// The scan writes "dd/mm/yyyy hh:mm:ss" with the locale's two separators in place of "/" and ":";
// a separator is never a digit, and both of a kind are the same.
std::optional<DateTime> ParseModifiedText(std::string_view text) {
    constexpr std::size_t kLength = 19;
    if (text.size() != kLength) return std::nullopt;
    const char date = text[2], time = text[13];
    if ((date >= '0' && date <= '9') || (time >= '0' && time <= '9')) return std::nullopt;
    return ParseDateTimeText(text, date, time);
}

}  // namespace quorin
