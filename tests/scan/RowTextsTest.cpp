#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "store/SnapshotTexts.h"

using namespace quorin;

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

std::string text(ModifiedTimeText& times, std::int64_t t) {
    char buffer[kRowTextBuffer];
    return std::string(buffer, times.Format(t, buffer));
}

// What localtime_r of that very moment gives, in the stored form.
std::string expected(std::int64_t t) {
    const std::time_t tt = t;
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%d/%m/%Y %H:%M:%S", &tm);
    return buffer;
}

}  // namespace

TEST(RowTexts, FileSizeIsPlainDecimal) {
    const std::pair<std::uint64_t, const char*> cases[] = {{0, "0"},
                                                           {7, "7"},
                                                           {2147483648ull, "2147483648"},
                                                           {4294967296ull, "4294967296"},
                                                           {18446744073709551615ull, "18446744073709551615"}};
    for (const auto& [size, want] : cases) {
        char buffer[kRowTextBuffer];
        EXPECT_EQ(std::string(buffer, FormatFileSize(size, buffer)), want);
    }
}

TEST(RowTexts, DayFirstFractionsCutAndLocaleSeparators) {
    ZoneScope zone("UTC0");
    ModifiedTimeText slashes({'/', ':'});
    EXPECT_EQ(text(slashes, 1136073599), "31/12/2005 23:59:59");  // 23:59:59.9 floored by the listing
    EXPECT_EQ(text(slashes, 1115078400), "03/05/2005 00:00:00");  // 3 May, day first
    EXPECT_EQ(text(slashes, -1), "31/12/1969 23:59:59");
    EXPECT_EQ(text(slashes, -2208988800), "01/01/1900 00:00:00");
    EXPECT_EQ(text(slashes, 4102444800), "01/01/2100 00:00:00");  // past 2038
    ModifiedTimeText dots({'.', '.'});
    EXPECT_EQ(text(dots, 1110031387), "05.03.2005 14.03.07");
}

// Each file's text uses the offset in force on its own date, so summer and winter files both
// match localtime_r, and one scan's cache can't leak a summer offset into winter.
TEST(RowTexts, EachTimeUsesTheOffsetOfItsOwnDate) {
    for (const char* zone : {"Europe/Amsterdam", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"}) {
        ZoneScope scope(zone);
        ModifiedTimeText times({'/', ':'});
        const std::int64_t moments[] = {
            1120212000,                                       // 1 July 2005, summer
            1104580800,                                       // 1 January 2005, winter
            1111885199,  1111885200, 1111888799, 1111888800,  // around 27 March 2005, 01:00 UTC
            1130633999,  1130634000,                          // around 30 October 2005, 01:00 UTC
            -1000000000,                                      // 1938
            -2500000000,                                      // 1890, local mean time in many zones
            4000000000,                                       // 2096
            2500000000,                                       // 2049 summer
        };
        for (std::int64_t t : moments) EXPECT_EQ(text(times, t), expected(t)) << zone << " " << t;
        // Every quarter hour through a year with two transitions, twice, so cached hours are reused.
        for (int pass = 0; pass < 2; ++pass)
            for (std::int64_t t = 1104537600; t < 1136073600; t += 900 + 7)
                ASSERT_EQ(text(times, t), expected(t)) << zone << " " << t;
    }
}
