#include <gtest/gtest.h>

#include "compare/ChangeTexts.h"
#include "compare/SizeText.h"

using namespace quorin;

// Bytes below a KiB, then binary units with one decimal; a unit never reads 1024.0.
TEST(SizeWords, ReadsAsAPersonWouldSayIt) {
    const struct {
        const char* stored;
        const char* text;
    } cases[] = {
        {"0", "0 bytes"},
        {"1", "1 byte"},
        {"1023", "1023 bytes"},
        {"1024", "1.0 KiB"},
        {"1536", "1.5 KiB"},
        {"1048524", "1023.9 KiB"},
        {"1048525", "1.0 MiB"},  // 1023.95 KiB
        {"5242880", "5.0 MiB"},
        {"3221225472", "3.0 GiB"},
        {"18446744073709551615", "16.0 EiB"},
        // Nothing is made up from a value that is no count.
        {"", ""},
        {"-5", "-5"},
        {"12x", "12x"},
        {"18446744073709551616", "18446744073709551616"},
    };
    for (const auto& c : cases) EXPECT_EQ(SizeWords(c.stored), c.text) << c.stored;
}

// Only a size is worded so; the other fields keep their values as stored.
TEST(SizeWords, OnlyInTheSizeSentence) {
    const Change size{.field = ChangeField::Size, .oldValue = "10", .newValue = "20480"};
    EXPECT_EQ(ChangeText(size), "Size changed from 10 bytes to 20.0 KiB");
    // Two sizes that round alike are told in bytes, or the sentence would name no change.
    const Change close{.field = ChangeField::Size, .oldValue = "3071", .newValue = "3085"};
    EXPECT_EQ(ChangeText(close), "Size changed from 3071 bytes to 3085 bytes");
    const Change links{.field = ChangeField::Links, .oldValue = "1", .newValue = "2"};
    EXPECT_EQ(ChangeText(links), "Links changed from 1 to 2");
}
