#include <gtest/gtest.h>

#include "platform/VisibleText.h"

using quorin::VisibleText;

TEST(VisibleText, ControlCharactersBecomeVisibleAndTheRestPassesThrough) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // a window title
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},        // clear the screen
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {std::string("nul\0", 4) + "\x7f", "nul\\x00\\x7f"},
        {"csi \xc2\x9b"
         "2J",
         "csi \\u009b2J"},  // a C1 control in UTF-8
        {"\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"raw \x9b byte \xff \xc3", "raw \\x9b byte \\xff \\xc3"},  // not UTF-8
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                        // a surrogate is not UTF-8 either
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.in;
}
