#include "compare/TerminalText.h"

#include <cstdio>

namespace quorin {

namespace {

// The length of the valid UTF-8 sequence starting at `i`, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The second byte's range shuts out overlong forms and code points above U+10FFFF; E0 80 80,
    // for example, fails because 0x80 is below 0xA0.
    if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

void appendHex(std::string& out, const char* prefix, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s%02x", prefix, value);
    out += buf;
}

}  // namespace

std::string TerminalText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            if (b == '\t')
                out += "\\t";
            else if (b == '\n')
                out += "\\n";
            else if (b == '\r')
                out += "\\r";
            else if (b < 0x20 || b == 0x7F)
                appendHex(out, "\\x", b);
            else
                out += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t n = sequenceLength(bytes, i);
        // An invalid lead byte or a truncated sequence escapes only its first byte, so the byte
        // after it is examined afresh.
        if (n == 0) {
            appendHex(out, "\\x", b);
            ++i;
        } else if (b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) {
            appendHex(out, "\\u00", static_cast<unsigned char>(bytes[i + 1]));
            i += n;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace quorin
