#include "compare/ZoneDates.h"

#include <cctype>
#include <string>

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

bool ZoneDates::SameMoment(std::string_view olderText, std::string_view newerText) const {
    const auto a = ParseModifiedText(olderText);
    const auto b = ParseModifiedText(newerText);
    return a && b && older_->Instants(*a).Meets(newer_->Instants(*b));
}

// The scan writes "dd/mm/yyyy hh:mm:ss" with the locale's two separators in place of "/" and ":".
std::optional<DateTime> ParseModifiedText(std::string_view text) {
    constexpr std::size_t kLength = 19;
    if (text.size() != kLength) return std::nullopt;
    const char date = text[2], time = text[13];
    if (std::isdigit(static_cast<unsigned char>(date)) || std::isdigit(static_cast<unsigned char>(time)) ||
        text[5] != date || text[16] != time)
        return std::nullopt;
    std::string usual(text);
    usual[2] = usual[5] = '/';
    usual[13] = usual[16] = ':';
    return ParseDateTimeText(usual);
}

}  // namespace quorin
