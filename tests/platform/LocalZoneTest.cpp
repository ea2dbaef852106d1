// The time-zone name a SnapShot records, from each of its sources in turn.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/linux/ZonePlaces.h"
#include "tests/TempDir.h"

using namespace quorin;
using namespace quorin::test;

TEST(LocalZone, NameFromTzThenTheLocaltimeLinkThenTheTimezoneFileThenUtc) {
    struct Case {
        const char* tz;
        const char* localtimeLink;  // null: /etc/localtime is missing; "": a plain file
        const char* timezoneFile;   // null: missing
        const char* want;
    };
    const Case cases[] = {
        {"Europe/Berlin", "../usr/share/zoneinfo/Asia/Tokyo", "Africa/Accra\n", "Europe/Berlin"},
        {":Europe/Berlin", nullptr, nullptr, "Europe/Berlin"},
        {":/usr/share/zoneinfo/Europe/Berlin", nullptr, nullptr, "Europe/Berlin"},
        // Names no zone of the database: a POSIX rule, a missing zone, a way out of the database.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "/usr/share/zoneinfo/Asia/Tokyo", nullptr, "Asia/Tokyo"},
        {"Mars/Olympus", "../usr/share/zoneinfo/Asia/Tokyo", nullptr, "Asia/Tokyo"},
        {"../../etc/passwd", "../usr/share/zoneinfo/Asia/Tokyo", nullptr, "Asia/Tokyo"},
        {"", "", " Africa/Accra \nignored\n", "Africa/Accra"},
        {nullptr, "/somewhere/else", "\n", "UTC"},
        {nullptr, nullptr, nullptr, "UTC"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("zi/Europe/Berlin", "TZif");
        ZonePlaces places;
        places.tz = c.tz;
        places.zoneinfo = dir / "zi";
        places.localtime = dir / "localtime";
        places.timezone = dir / "timezone";
        if (c.localtimeLink && *c.localtimeLink) {
            ASSERT_EQ(::symlink(c.localtimeLink, places.localtime.c_str()), 0);
        } else if (c.localtimeLink) {
            dir.write("localtime", "TZif");
        }
        if (c.timezoneFile) dir.write("timezone", c.timezoneFile);
        EXPECT_EQ(LocalZoneName(places), c.want) << (c.tz ? c.tz : "(unset)");
    }
}
