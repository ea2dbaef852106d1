#pragma once
// Byte-level helpers of the printed forms: names are kept as bytes and only decoded to print them.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace quorin {

// Length of the valid UTF-8 sequence at `i` (1 for ASCII), or 0. Overlong forms, surrogates and
// code points above U+10FFFF are not valid.
inline std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// Appends `prefix` and `value` as two lower-case hex digits.
inline void AppendHex(std::string& out, const char* prefix, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02x", prefix, value);
    out += buffer;
}

}  // namespace quorin
