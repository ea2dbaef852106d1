#pragma once
// Reads a complete SnapShot the way the comparison walks it: folder by folder in ascending order,
// each folder with its files in name order. Both orders are NOCASE, the order of NoCaseCompare,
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

// One pass over the rows in folder order. The folder in hand is read whole, then the scan stands
// on the first row of the next folder.
class FolderScan {
public:
    FolderScan(sqlite::Statement statement, const std::string& what);

    bool AtEnd() const { return !row_; }
    // The folder in hand: its text (as its first row has it) and its files, sorted by name.
    Status Read(std::string& folder, FolderFiles& files);

private:
    friend class SnapshotReader;
    Status Start();
    Status Step();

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

    // How many folders Folders() gives, counted on the index alone.
    Result<std::int64_t> FolderCount();
    // Starts the pass over the folders, standing on the first one.
    Result<FolderScan*> Folders();

    const std::string& what() const { return what_; }

private:
    SnapshotReader(sqlite::Database db, std::string what);

    sqlite::Database db_;
    std::string what_;  // "the SnapShot <name> (<file>)", for messages
    std::optional<FolderScan> folders_;
};

}  // namespace quorin
