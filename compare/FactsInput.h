#pragma once
// One SnapShot of format version 2 as the merge walks it: its records, then its folders in the
// walk's order (CompareRel of their real paths), each with its files in byte order of their names
// and every fact of them. FactsFeed reads a SnapShot file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compare/MergeInput.h"
#include "platform/Result.h"
#include "store/SnapshotRecord.h"

namespace quorin {

class FactsInput {
public:
    virtual ~FactsInput() = default;

    virtual const SnapshotRecords& Records() const = 0;
    // How many folders Next() will give.
    virtual Result<std::int64_t> FolderCount() = 0;

    // Moves to the next folder, the first one on the first call, passing over the files of the
    // folder in hand that were not visited.
    virtual Status Next() = 0;
    virtual bool AtEnd() const = 0;
    // The folder's stored form, which exclusions and folders not compared go by.
    virtual std::string_view Folder() const = 0;
    // Its real path under the drive's root, "" for the root.
    virtual std::string_view Rel() const = 0;
    virtual std::size_t FileCount() const = 0;

    // A file's facts stay valid until NextFile or Next.
    virtual bool FilesAtEnd() const = 0;
    virtual FileFacts File() const = 0;
    virtual Status NextFile() = 0;

    // After every folder was passed: whether the rows add up to the SnapShot's recorded digest.
    virtual Status CheckDigest() = 0;
};

}  // namespace quorin
