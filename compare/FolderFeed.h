#pragma once
// Reads one SnapShot's folders ahead of the merge, on a thread of its own, so that both SnapShots
// are read at once while the merge, with its yields and its writes, runs on the caller's thread.
// Files come in name order, a folder at a time, or in chunks for a folder too large to hold. Only
// a bounded number of rows waits in between, so memory grows neither with the size of the
// SnapShot nor with the size of its largest folder.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "compare/MergeInput.h"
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
    Result<std::int64_t> FolderCount() override;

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
    };
    void Read();
    Status ReadLargeFolder(std::unique_ptr<Slot> first);
    bool Push(std::unique_ptr<Slot> slot);
    std::unique_ptr<Slot> TakeFreeSlot();
    bool Full() const;
    Status Pull();
    void GiveBack(std::unique_ptr<Slot> slot);

    SnapshotReader& reader_;
    const SnapshotRecords records_;

    // The merge's side.
    std::unique_ptr<Slot> current_;
    std::unique_ptr<Slot> previous_;  // the chunk before current_, kept one step longer
    std::string folder_;
    std::size_t fileCount_ = 0;
    std::size_t index_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Slot>> ready_;
    std::vector<std::unique_ptr<Slot>> free_;
    std::size_t readyRows_ = 0;
    std::optional<Result<std::int64_t>> folderCount_;
    bool done_ = false;
    bool stop_ = false;
    Status failure_ = Status::Ok();

    std::thread thread_;  // last, so it starts after everything it uses
};

}  // namespace quorin
