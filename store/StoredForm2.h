#pragma once
// A SnapShot of format version 2 read as one of version 1 would read, for a comparison with an
// older SnapShot: each file row gets the texts a version-1 scan would have written (stored folder,
// upper-cased name, decimal size, last-modified text in the zone of the scan) and its Detail, and
// the rows come in NOCASE order of folder text, then name, one folder text at a time. Folders equal
// but for case are one stored folder here, as in version 1.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/LocaleSeparators.h"
#include "platform/Result.h"
#include "store/FolderFiles.h"
#include "store/SnapshotRecord.h"

namespace quorin {

namespace sqlite {
class Database;
}

class StoredForm2 {
public:
    // `made` is the SnapShot's record: its zone writes the dates, in the separators given.
    StoredForm2(sqlite::Database& db, std::string what, const MadeRecord& made, DateTimeSeparators separators);
    ~StoredForm2();
    StoredForm2(const StoredForm2&) = delete;
    StoredForm2& operator=(const StoredForm2&) = delete;

    // How many stored folders hold files.
    Result<std::int64_t> FolderCount();
    // Standing on the first row.
    Status Start();
    bool AtEnd() const { return !row_; }
    // The stored folder in hand, whole: its text, its files sorted, and the real path of the first
    // of its folders.
    Status Read(std::string& put, FolderFiles& files, std::optional<std::string>& rel);

private:
    struct Rows;
    Status step();
    Status failure(const char* doing, const std::exception& e) const;

    std::unique_ptr<Rows> rows_;
    std::string what_;
    bool row_ = false;
};

}  // namespace quorin
