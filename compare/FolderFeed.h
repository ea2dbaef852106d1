#pragma once
// Reads one SnapShot's folders ahead of the merge, on a thread of its own, so that both SnapShots
// are read at once while the merge, with its yields and its writes, runs on the caller's thread.
// Files come in name order, a folder at a time, or in chunks for a folder too large to hold. Only
// a bounded number of rows waits in between, so memory grows neither with the size of the
// SnapShot nor with the size of its largest folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "compare/MergeInput.h"
#include "compare/ReadAhead.h"
#include "platform/Result.h"
#include "store/FolderFiles.h"
#include "store/OpenedSnapshot.h"
#include "store/SnapshotReader.h"

namespace quorin {

class FolderFeed : public MergeInput {
public:
    // From here on only the feed's thread reads the SnapShot's rows, until CheckDigest.
    explicit FolderFeed(OpenedSnapshot& snapshot);
    // Stops the thread and waits for it.
    ~FolderFeed() override;
    FolderFeed(const FolderFeed&) = delete;
    FolderFeed& operator=(const FolderFeed&) = delete;

    const SnapshotRecords& Records() const override { return records_; }
    // The feed's thread counts the folders before it reads ahead.
    Result<std::int64_t> FolderCount() override { return queue_.FolderCount(); }

    // Waits for the next folder if it is not read yet.
    Status Next() override;
    bool AtEnd() const override { return !current_; }
    std::string_view Folder() const override { return folder_; }
    std::size_t FileCount() const override { return fileCount_; }
    const std::optional<std::string>& RealFolder() const override { return current_->real; }

    bool FilesAtEnd() const override { return !current_ || (index_ >= current_->files.size() && !current_->continues); }
    SnapshotFile File() const override { return current_->files[index_]; }
    Status NextFile() override;

    // Waits for the feed's thread to finish its pass first.
    Status CheckDigest() override;

private:
    struct Slot {
        std::string folder;
        FolderFiles files;
        std::size_t fileCount = 0;
        std::optional<std::string> real;
        bool continues = false;  // more files of the same folder follow in the next slot
        std::size_t Rows() const { return files.size(); }
        void Trim();
    };
    void Read();
    Status ReadLargeFolder(std::unique_ptr<Slot> first);
    Status Pull();

    SnapshotReader& reader_;
    const SnapshotRecords records_;
    ReadAhead<Slot> queue_;

    // The merge's side.
    std::unique_ptr<Slot> current_;
    std::unique_ptr<Slot> previous_;  // the chunk before current_, kept one step longer
    std::string folder_;
    std::size_t fileCount_ = 0;
    std::size_t index_ = 0;

    std::thread thread_;  // last, so it starts after everything it uses
};

}  // namespace quorin
