/*
 * Copies bytes into text a person can read, turning control characters and invalid UTF-8 into
 * visible escapes and passing valid sequences through whole.
 */
#include "platform/VisibleText.h"
#include "platform/Utf8.h"

#include <cstdio>

namespace quorin {

std::string VisibleText(std::string_view bytes) {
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
                AppendHex(out, "\\x", b);
            else
                out += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(bytes, i);
        if (n == 0) {
            AppendHex(out, "\\x", b);
            ++i;
        } else if (b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) {
            AppendHex(out, "\\u00", static_cast<unsigned char>(bytes[i + 1]));
            i += n;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace quorin
