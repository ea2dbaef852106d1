#pragma once
// Reads a SnapShot back for the tests, in Num order.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "store/DatabaseFormat.h"

namespace quorin::test {

struct Row {
    std::string put, name, size, modified;
    bool operator==(const Row&) const = default;
};

// Each row's full path (folder text and name), in row order or sorted.
inline std::vector<std::string> FullNames(const std::vector<Row>& rows, bool sorted = false) {
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(r.put + r.name);
    if (sorted) std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<Row> ReadRows(const std::filesystem::path& file) {
    std::vector<Row> rows;
    auto db = OpenOurDatabase(file, kSnapshotAppId, "SnapShot");
    if (!db) throw std::runtime_error(db.message());
    auto s = db->prepare("SELECT Put,FileName,FileSize,FileLastModified FROM Spisok ORDER BY Num;");
    while (s.step())
        rows.push_back(
            {std::string(s.text(0)), std::string(s.text(1)), std::string(s.text(2)), std::string(s.text(3))});
    return rows;
}

// Files of a drive folder with the given extension.
inline std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const char* ext) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ext) out.push_back(it->path());
    return out;
}

}  // namespace quorin::test
