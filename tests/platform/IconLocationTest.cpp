/*
 * Checks how icon location text splits at its last comma into a file and a signed whole-number
 * index, with spaces and a matched pair of quotes trimmed from the file, and the length limit that
 * still leaves room for a terminating zero.
 */
#include <gtest/gtest.h>

#include "platform/IconLocation.h"

using namespace quorin;

TEST(IconLocation, FileAndIndexFromTheLastComma) {
    struct Case {
        const char* text;
        std::optional<IconLocation> expected;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\SYSTEM32\\SHELL32.DLL,3", IconLocation{"C:\\WINDOWS\\SYSTEM32\\SHELL32.DLL", 3}},
        {"  \"C:\\Program Files\\App\\app.exe\" , -101  ", IconLocation{"C:\\Program Files\\App\\app.exe", -101}},
        {"\"C:\\App\\app.exe,0", IconLocation{"\"C:\\App\\app.exe", 0}},  // a lone quote stays
        {"C:\\App\\app.exe\",0", IconLocation{"C:\\App\\app.exe\"", 0}},
        {"C:\\A,B\\app.exe,2", IconLocation{"C:\\A,B\\app.exe", 2}},  // earlier commas are the file's
        {"app.exe,+4", IconLocation{"app.exe", 4}},
        {"C:\\App\\app.ico", std::nullopt},  // no comma
        {"app.exe,one", std::nullopt},       // not a whole number
        {"app.exe,1.5", std::nullopt},
        {"app.exe,", std::nullopt},
        {"app.exe,99999999999", std::nullopt},
        {" ,1", std::nullopt},  // no file
        {"", std::nullopt},
    };
    // Text that lacks a comma, a file or a whole-number index that parses parses to nothing.
    for (const auto& c : cases) EXPECT_EQ(ParseIconLocation(c.text), c.expected) << c.text;
}

// 259 characters plus the zero make 260, the most that fits; 260 characters would need 261.
TEST(IconLocation, RegistryTextMustLeaveRoomForItsZero) {
    EXPECT_TRUE(FitsRegistryBuffer(std::string(259, 'x')));
    EXPECT_FALSE(FitsRegistryBuffer(std::string(260, 'x')));
}
