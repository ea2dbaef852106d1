/*
 * Checks that date and time text in day/month/year form formats and parses back to the same
 * values, that malformed text parses to nothing, and that separators are read out of
 * strftime-style formats.
 */
#include <gtest/gtest.h>

#include "platform/DateTimeText.h"
#include "platform/LocaleSeparators.h"

using namespace quorin;

TEST(DateTimeText, FormatAndParseRoundTrip) {
    struct Case {
        DateTime dt;
        const char* text;
    };
    const Case cases[] = {
        {{2006, 7, 23, 15, 13, 10}, "23/07/2006 15:13:10"},
        {{2005, 3, 5, 0, 0, 0}, "05/03/2005"},  // midnight: the date alone
        {{2005, 12, 31, 23, 59, 59}, "31/12/2005 23:59:59"},
        {{2024, 2, 29, 0, 0, 1}, "29/02/2024 00:00:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTimeText(c.dt), c.text);
        // ASSERT ends the test on an empty result, so the next line never dereferences an empty
        // optional.
        ASSERT_TRUE(ParseDateTimeText(c.text)) << c.text;
        EXPECT_EQ(*ParseDateTimeText(c.text), c.dt) << c.text;
    }
    // Besides empty text and a plain word, these lack seconds, have day 32, a non-leap 29
    // February, hour 24, dashes or a trailing space.
    for (const char* bad : {"", "backup", "23/07/2006 15:13", "32/01/2006", "29/02/2023", "23/07/2006 24:00:00",
                            "23-07-2006 15:13:10", "23/07/2006 15:13:10 "})
        EXPECT_FALSE(ParseDateTimeText(bad)) << bad;
}

TEST(LocaleSeparators, TakenFromTheFormats) {
    struct Case {
        const char *date, *time;
        char d, t;
    };
    const Case cases[] = {
        {"%d/%m/%Y", "%H:%M:%S", '/', ':'}, {"%d.%m.%Y", "%T", '.', ':'}, {"%m/%d/%y", "%r", '/', ':'},
        {"%Y-%m-%d", "%H.%M.%S", '-', '.'}, {"%D", "%R", '/', ':'},       {"", "", '/', ':'}};
    for (const auto& c : cases) {
        const auto s = SeparatorsOfFormats(c.date, c.time);
        EXPECT_EQ(s.date, c.d) << c.date;
        EXPECT_EQ(s.time, c.t) << c.time;
    }
}
