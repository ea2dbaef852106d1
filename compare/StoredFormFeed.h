#pragma once
// A SnapShot of format version 2 given to the merge of the stored form, for a comparison with a
// SnapShot of version 0 or 1: its rows read as version 1 reads (store/StoredForm2.h), folder text
// by folder text on the merge's own thread. Such a comparison is rare, so a folder is held whole;
// the digest is checked by a pass over every row at the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compare/MergeInput.h"
#include "store/FolderFiles.h"
#include "store/OpenedSnapshot.h"

namespace quorin {

class StoredFormFeed : public MergeInput {
public:
    explicit StoredFormFeed(OpenedSnapshot& snapshot);

    const SnapshotRecords& Records() const override { return records_; }
    Result<std::int64_t> FolderCount() override;

    Status Next() override;
    bool AtEnd() const override { return atEnd_; }
    std::string_view Folder() const override { return folder_; }
    std::size_t FileCount() const override { return files_.size(); }
    const std::optional<std::string>& RealFolder() const override { return rel_; }

    bool FilesAtEnd() const override { return atEnd_ || index_ >= files_.size(); }
    SnapshotFile File() const override { return files_[index_]; }
    Status NextFile() override {
        ++index_;
        return Status::Ok();
    }

    Status CheckDigest() override;

private:
    SnapshotReader& reader_;
    const SnapshotRecords records_;
    StoredForm2* rows_ = nullptr;
    bool atEnd_ = false;
    std::string folder_;
    std::optional<std::string> rel_;
    FolderFiles files_;
    std::size_t index_ = 0;
};

}  // namespace quorin
