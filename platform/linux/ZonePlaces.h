#pragma once
// Where Linux names its local time zone: $TZ when it names a zone of the zone database, else the
// zone /etc/localtime links to, else the first line of /etc/timezone, else "UTC".
#include <filesystem>
#include <string>

namespace quorin {

// Where the name is looked for; the tests point these at their own files.
struct ZonePlaces {
    const char* tz = nullptr;  // the value of $TZ, null when unset
    std::filesystem::path localtime = "/etc/localtime";
    std::filesystem::path timezone = "/etc/timezone";
    std::filesystem::path zoneinfo = "/usr/share/zoneinfo";
};

std::string LocalZoneName(const ZonePlaces& places);

}  // namespace quorin
