#pragma once
// Real paths under a drive's root, as SnapShots of format version 2 keep them (Folder.Rel): the
// names as the listing gave them, joined by '/', with no '/' at either end; "" for the root.
#include <cstddef>
#include <string>
#include <string_view>

#include "store/Collation.h"

namespace quorin {

// The walk's order, which the comparison merges in: paths compared name by name, each name as
// bytes (memcmp), a folder before everything below it. Names hold no '/' and no NUL, so ranking
// '/' below every other byte gives exactly that order.
inline int CompareRel(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = a[i] == '/' ? 0 : static_cast<unsigned char>(a[i]);
        const unsigned char y = b[i] == '/' ? 0 : static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// A name of a file or folder: not empty, no '/'.
inline bool IsEntryName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

// "" or names joined by '/', none of them empty.
inline bool IsFolderRel(std::string_view rel) {
    if (rel.empty()) return true;
    return rel.front() != '/' && rel.back() != '/' && rel.find("//") == std::string_view::npos;
}

// The stored form of a folder: "<letter>:\", then each name upper-cased followed by '\', as a scan
// makes it.
inline void AppendPutOfRel(std::string& out, char letter, std::string_view rel) {
    out += letter;
    out += ":\\";
    for (std::size_t at = 0; at < rel.size();) {
        std::size_t end = rel.find('/', at);
        if (end == std::string_view::npos) end = rel.size();
        AppendUpperAscii(out, rel.substr(at, end - at));
        out += '\\';
        at = end + 1;
    }
}

inline std::string PutOfRel(char letter, std::string_view rel) {
    std::string put;
    AppendPutOfRel(put, letter, rel);
    return put;
}

}  // namespace quorin
