#pragma once
// Reads a complete SnapShot the way the comparison walks it: its distinct folders in ascending
// order, then one folder's files in name order. Both orders are NOCASE, the order of NoCaseCompare,
// so a merge of two readers meets the rows in the order it expects.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "platform/Sqlite.h"
#include "store/FolderFiles.h"

namespace quorin {

// A forward cursor over one statement. The texts it gives stay valid until the next Next or Start.
class SnapshotCursor {
public:
    bool AtEnd() const { return !row_; }
    std::string_view Text(int column) const { return statement_.text(column); }
    Status Next();

    SnapshotCursor(sqlite::Statement statement, const std::string& what);

private:
    friend class SnapshotReader;
    // Moves to the first row.
    Status Start();

    sqlite::Statement statement_;
    const std::string& what_;
    bool row_ = false;
};

class SnapshotReader {
public:
    // Opens read-only. A file that is missing, empty, damaged or not a SnapShot of ours is refused
    // with a message that names `displayName` and the file.
    static Result<std::unique_ptr<SnapshotReader>> Open(const std::filesystem::path& path,
                                                        std::string_view displayName);
    ~SnapshotReader();
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    // The distinct folders in ascending order ("SELECT DISTINCT Put ..."), and how many there are,
    // counted on the index instead of by a second walk of the list.
    Result<std::int64_t> FolderCount();
    Result<SnapshotCursor*> Folders();

    // The files of one folder, sorted by name; the folder text matches case-insensitively. The
    // statement is prepared once and reused for every folder.
    Status ReadFolder(std::string_view put, FolderFiles& files);

    const std::string& what() const { return what_; }

private:
    SnapshotReader(sqlite::Database db, std::string what);

    sqlite::Database db_;
    std::string what_;  // "The SnapShot <name> (<file>)", for messages
    std::optional<SnapshotCursor> folders_;
    std::optional<sqlite::Statement> files_;
};

}  // namespace quorin
