/*
 * Finds the local time zone's name by trying three sources in turn and falling back to "UTC". The
 * first is the TZ variable, the second is where the localtime link points, and the third is the
 * first line of the timezone file. A TZ value counts only when it names a file in the zone
 * database, given either as a relative name or as an absolute path inside a zoneinfo folder.
 * ZonePlaces supplies every path, so the overload that takes it reads no fixed location.
 */
#include "platform/LocalZone.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/linux/ZonePlaces.h"

namespace quorin {

namespace {

constexpr std::string_view kZoneinfo = "zoneinfo/";

// The zone name in a path such as /usr/share/zoneinfo/Europe/Berlin.
std::optional<std::string> afterZoneinfo(std::string_view path) {
    const std::size_t at = path.rfind(kZoneinfo);
    // rfind takes the last match, and the match must begin a path component. So
    // "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin", while "/x/myzoneinfo/Y" gives
    // nothing.
    if (at == std::string_view::npos || (at != 0 && path[at - 1] != '/')) return std::nullopt;
    std::string_view name = path.substr(at + kZoneinfo.size());
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

// A relative name with a file of that name in the zone database; a POSIX rule such as
// "CET-1CEST,M3.5.0,M10.5.0/3" names none.
bool namesZone(const std::string& name, const std::filesystem::path& zoneinfo) {
    if (name.empty() || name.front() == '/') return false;
    // A name with a ".." part is refused, so the file checked always lies below the zoneinfo
    // folder.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(zoneinfo / name, ec);
}

std::optional<std::string> fromTz(const ZonePlaces& places) {
    if (!places.tz) return std::nullopt;
    std::string_view tz = places.tz;
    // A leading ':' as in "TZ=:Europe/Berlin" is dropped before the name is checked.
    if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
    std::string name(tz);
    if (!name.empty() && name.front() == '/') {
        std::optional<std::string> inside = afterZoneinfo(name);
        if (!inside) return std::nullopt;
        name = std::move(*inside);
    }
    if (!namesZone(name, places.zoneinfo)) return std::nullopt;
    return name;
}

std::optional<std::string> fromLocaltime(const ZonePlaces& places) {
    std::error_code ec;
    // Only a link counts here; a copied file in place of the link fails read_symlink and falls
    // through to the timezone file.
    const std::filesystem::path target = std::filesystem::read_symlink(places.localtime, ec);
    if (ec) return std::nullopt;
    return afterZoneinfo(target.generic_string());
}

std::optional<std::string> fromTimezoneFile(const ZonePlaces& places) {
    std::ifstream in(places.timezone);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = line.find_last_not_of(" \t\r");
    // Only the first line counts, trimmed of spaces, tabs and carriage returns, and it is not
    // checked against the zone database: "  Europe/Paris\r" gives "Europe/Paris".
    return line.substr(first, last - first + 1);
}

}  // namespace

std::string LocalZoneName(const ZonePlaces& places) {
    if (auto name = fromTz(places)) return *name;
    if (auto name = fromLocaltime(places)) return *name;
    if (auto name = fromTimezoneFile(places)) return *name;
    return "UTC";
}

std::string LocalZoneName() {
    ZonePlaces places;
    places.tz = std::getenv("TZ");
    return LocalZoneName(places);
}

}  // namespace quorin
