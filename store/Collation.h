#pragma once
// The one case-insensitive order of the program: SQLite's NOCASE, which folds ASCII A-Z to a-z and
// then compares bytes, the shorter text first on a tie. The merge of two SnapShots walks rows in
// the order the database returns them, so its comparisons must give exactly this order.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

inline unsigned char FoldNoCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

inline int NoCaseCompare(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldNoCase(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldNoCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Upper-cases ASCII a-z only; every other byte is kept, so names stay whole.
inline void AppendUpperAscii(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.append(text);
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - ('a' - 'A'));
}

inline std::string UpperAscii(std::string_view text) {
    std::string out;
    AppendUpperAscii(out, text);
    return out;
}

}  // namespace quorin
