/*
 * Checks TimeZone against the system zone database. A local time maps to zero, one or two instants
 * around clock changes, instants from two zones are compared with Meets, and Load and Parse refuse
 * names or data they can't use.
 */
#include <gtest/gtest.h>

#include "platform/TimeZone.h"

using namespace quorin;

// Around the clock changes of 2026: 29 March 02:00 forward, 25 October 03:00 back (Berlin).
TEST(TimeZone, LocalTimesMeanNoneOneOrTwoMoments) {
    const auto berlin = TimeZone::Load("Europe/Berlin");
    ASSERT_TRUE(berlin);
    const struct {
        DateTime local;
        int count;
        std::int64_t first;
    } cases[] = {
        {{2026, 1, 15, 12, 0, 0}, 1, SecondsOfDateTime({2026, 1, 15, 11, 0, 0})},
        {{2026, 7, 1, 12, 0, 0}, 1, SecondsOfDateTime({2026, 7, 1, 10, 0, 0})},
        {{2026, 3, 29, 2, 30, 0}, 0, 0},                                             // skipped hour
        {{2026, 10, 25, 2, 30, 0}, 2, SecondsOfDateTime({2026, 10, 25, 0, 30, 0})},  // repeated hour
    };
    for (const auto& c : cases) {
        // Berlin is UTC+1 in winter, so 12:00 local is 11:00 UTC, and UTC+2 in summer. The
        // repeated 02:30 is first 00:30 UTC, then the same an hour later.
        const LocalInstants at = berlin->Instants(c.local);
        EXPECT_EQ(at.count, c.count) << c.local.month;
        if (c.count > 0) {
            EXPECT_EQ(at.at[0], c.first) << c.local.month;
        }
        if (c.count == 2) {
            EXPECT_EQ(at.at[1], c.first + 3600);
        }
    }
    const auto newYork = TimeZone::Load("America/New_York");
    ASSERT_TRUE(newYork);
    // Berlin 18:00 in summer is 16:00 UTC, as is New York 12:00 at UTC-4, so they meet; 13:00 in
    // New York is 17:00 UTC, so they don't.
    EXPECT_TRUE(berlin->Instants({2026, 7, 1, 18, 0, 0}).Meets(newYork->Instants({2026, 7, 1, 12, 0, 0})));
    EXPECT_FALSE(berlin->Instants({2026, 7, 1, 18, 0, 0}).Meets(newYork->Instants({2026, 7, 1, 13, 0, 0})));
}

// Refused names include an empty name, an absolute path, climbing with '..', a doubled slash and a
// zone that doesn't exist; data too short or empty fails to parse.
TEST(TimeZone, NamesThatLeaveTheZoneFolderAndDamagedFilesAreRefused) {
    for (const char* name :
         {"", "/etc/passwd", "../zoneinfo/UTC", "Europe/../../../etc/passwd", "Europe//Berlin", "No/Such"})
        EXPECT_FALSE(TimeZone::Load(name)) << name;
    EXPECT_FALSE(TimeZone::Parse("TZif2 too short"));
    EXPECT_FALSE(TimeZone::Parse(""));
}
