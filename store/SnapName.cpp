/*
 * Rewrites a copy character by character. For example, "a.b:c" encodes to "a-b#c", which decodes
 * to "a/b:c".
 */
#include "store/SnapName.h"

namespace quorin {

std::string EncodeSnapName(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '/' || c == '.')
            c = '-';
        else if (c == ':')
            c = '#';
    }
    return out;
}

std::string DecodeSnapName(std::string_view stem) {
    std::string out(stem);
    for (char& c : out) {
        if (c == '-')
            c = '/';
        else if (c == '#')
            c = ':';
    }
    return out;
}

}  // namespace quorin
