/*
 * Tests that ResolveSnapshotName turns a keyword, a signed position or an exact display name into
 * a display name from an oldest-first list. When it can't, it fails with NotFound and a message
 * that names the drive letter it was given. SnapshotNumberOutOfRange returns an error text only
 * for numerals too long for a signed 64-bit value, and an empty string for anything else.
 */
#include <gtest/gtest.h>

#include "cli/SnapshotNames.h"

using namespace quorin;
using namespace quorin::cli;

// Worked example with three entries: 1 and 3 count from the oldest, while -1 and -3 count from the
// newest. 0, 4 and -4 fall outside. "+1", "1x" and the empty string are not numbers, and keywords
// are case-sensitive, so "Latest" fails.
TEST(SnapshotNames, KeywordsPositionsAndDisplayNames) {
    const std::vector<SnapshotEntry> list{
        {"01/03/2026 09:00:00", ""}, {"02/03/2026 18:30:05", ""}, {"03/03/2026 07:00:00", ""}};
    struct Case {
        const char* given;
        const char* want;  // nullptr: not found
    };
    const Case cases[] = {
        {"latest", "03/03/2026 07:00:00"},
        {"previous", "02/03/2026 18:30:05"},
        {"-1", "03/03/2026 07:00:00"},
        {"-3", "01/03/2026 09:00:00"},
        {"1", "01/03/2026 09:00:00"},
        {"3", "03/03/2026 07:00:00"},
        {"02/03/2026 18:30:05", "02/03/2026 18:30:05"},
        {"0", nullptr},
        {"4", nullptr},
        {"-4", nullptr},
        {"+1", nullptr},
        {"1x", nullptr},
        {"", nullptr},
        {"Latest", nullptr},
        {"99999999999999999999", nullptr},
        {"04/03/2026 07:00:00", nullptr},
    };
    for (const Case& c : cases) {
        const Result<std::string> r = ResolveSnapshotName(list, c.given, 'C');
        if (c.want) {
            ASSERT_TRUE(r) << c.given << ": " << r.message();
            EXPECT_EQ(r.value(), c.want) << c.given;
        } else {
            ASSERT_FALSE(r) << c.given;
            EXPECT_EQ(r.code(), StatusCode::NotFound);
            EXPECT_NE(r.message().find("Drive C:"), std::string::npos) << r.message();
        }
    }
}

TEST(SnapshotNames, FewSnapshotsAndNamesThatLookLikeKeywords) {
    // An empty list has no latest, and a single entry has no previous, though -1 still finds it.
    EXPECT_FALSE(ResolveSnapshotName({}, "latest", 'D'));
    const std::vector<SnapshotEntry> one{{"01/03/2026 09:00:00", ""}};
    EXPECT_FALSE(ResolveSnapshotName(one, "previous", 'D'));
    EXPECT_EQ(*ResolveSnapshotName(one, "-1", 'D'), "01/03/2026 09:00:00");
    // A file a user named "latest" stays reachable by its own name.
    const std::vector<SnapshotEntry> odd{{"latest", ""}, {"01/03/2026 09:00:00", ""}};
    // An exact display name is matched before the keyword of the same spelling, while a position
    // still counts over the whole list.
    EXPECT_EQ(*ResolveSnapshotName(odd, "latest", 'D'), "latest");
    EXPECT_EQ(*ResolveSnapshotName(odd, "-1", 'D'), "01/03/2026 09:00:00");
}

TEST(SnapshotNames, NumbersTooLargeForAnyPosition) {
    const std::vector<SnapshotEntry> list{{"01/03/2026 09:00:00", ""}};
    for (const char* huge : {"99999999999999999999", "-99999999999999999999"}) {
        EXPECT_EQ(SnapshotNumberOutOfRange(huge), "the SnapShot number " + std::string(huge) + " is out of range");
        const Result<std::string> r = ResolveSnapshotName(list, huge, 'C');
        ASSERT_FALSE(r);
        // A huge numeral still resolves to NotFound, with the count of SnapShots appended.
        EXPECT_EQ(r.message(), "Drive C: has no SnapShot " + std::string(huge) + " (it has 1)");
    }
    // 9223372036854775807 is the largest signed 64-bit value and still fits.
    // "+99999999999999999999" and the empty string aren't read as numbers at all, so they give no
    // range error.
    for (const char* fits : {"9223372036854775807", "-2", "0", "latest", "1x", "+99999999999999999999", ""})
        EXPECT_EQ(SnapshotNumberOutOfRange(fits), "") << fits;
}
