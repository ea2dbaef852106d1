/*
 * ReadMadeUtc opens a SnapShot and returns its recorded Made.Utc, turning any failure to open or
 * read it into nothing. MomentOf reads the display name's date-time as local time through mktime.
 */
#include "store/SnapshotOrder.h"

#include <ctime>

#include "platform/DateTimeText.h"
#include "store/DatabaseFormat.h"

namespace quorin {

std::optional<std::int64_t> ReadMadeUtc(const std::filesystem::path& snapshot) {
    auto db = OpenOurDatabase(snapshot, kSnapshotAppId, "The SnapShot");
    if (!db) return std::nullopt;
    auto version = ReadSnapshotFormat(*db, "the SnapShot " + snapshot.string());
    // A version of 0, or one that can't be read, gives nothing, so Made is read only from later
    // versions.
    if (!version || *version == 0) return std::nullopt;
    try {
        auto made = db->prepare("SELECT Utc FROM Made;");
        if (!made.step() || made.isNull(0)) return std::nullopt;
        return made.integer(0);
    } catch (const sqlite::Error&) {
        return std::nullopt;
    }
}

SnapshotMoment MomentOf(std::string_view displayName, std::optional<std::int64_t> madeUtc) {
    std::optional<std::int64_t> named;
    if (const auto dt = ParseDateTimeText(displayName)) {
        std::tm local{};
        local.tm_year = dt->year - 1900;
        local.tm_mon = dt->month - 1;
        local.tm_mday = dt->day;
        local.tm_hour = dt->hour;
        local.tm_min = dt->minute;
        local.tm_sec = dt->second;
        local.tm_isdst = -1;  // whichever offset was in force then; in the hour the clocks go back, one of the two
        named = static_cast<std::int64_t>(std::mktime(&local));
    }
    // The recorded moment wins when present. The second element is always the name's moment, so it
    // breaks ties; a name with no date-time leaves it empty.
    return {madeUtc ? madeUtc : named, named};
}

}  // namespace quorin
