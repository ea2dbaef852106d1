#pragma once
// One SnapShot as the merge walks it: its records, then its folders in ascending order, each with
// its files in name order. FolderFeed reads a SnapShot file; tests give the merge rows of their own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "store/FolderFiles.h"
#include "store/SnapshotRecord.h"

namespace quorin {

// What a SnapShot recorded beside its file rows; empty for an older SnapShot.
struct SnapshotRecords {
    std::string name = {};  // display name, for the reasons of folders not compared
    std::optional<MadeRecord> made = {};
    std::vector<UnreadFolder> unread = {};
    std::vector<std::string> excluded = {};
    std::vector<UnhashedPlace> unhashed = {};  // version 2: files whose content could not be read
};

class MergeInput {
public:
    virtual ~MergeInput() = default;

    virtual const SnapshotRecords& Records() const = 0;
    // How many folders Next() will give.
    virtual Result<std::int64_t> FolderCount() = 0;

    // Moves to the next folder, the first one on the first call, passing over the files of the
    // folder in hand that were not visited.
    virtual Status Next() = 0;
    virtual bool AtEnd() const = 0;
    virtual std::string_view Folder() const = 0;
    virtual std::size_t FileCount() const = 0;
    // The folder's real path bytes under the mount point, when the SnapShot recorded it.
    virtual const std::optional<std::string>& RealFolder() const = 0;

    // A file's texts stay valid until the second NextFile after it, or Next: the merge looks one
    // file ahead for names equal but for case.
    virtual bool FilesAtEnd() const = 0;
    virtual SnapshotFile File() const = 0;
    virtual Status NextFile() = 0;

    // After every folder was passed: whether the rows add up to the SnapShot's recorded digest.
    virtual Status CheckDigest() = 0;
};

}  // namespace quorin
