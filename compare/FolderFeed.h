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

#include "platform/Result.h"
#include "store/FolderFiles.h"
#include "store/SnapshotReader.h"

namespace quorin {

class FolderFeed {
public:
    // `folders` is the reader's pass over its folders, standing on the first one. From here on only
    // the feed's thread uses the reader.
    FolderFeed(SnapshotReader& reader, FolderScan& folders);
    // Stops the thread and waits for it.
    ~FolderFeed();
    FolderFeed(const FolderFeed&) = delete;
    FolderFeed& operator=(const FolderFeed&) = delete;

    // How many folders the SnapShot holds; the feed's thread counts them before it reads ahead.
    Result<std::int64_t> FolderCount();

    // Moves to the next folder, the first one on the first call, passing over any files of the
    // folder in hand that were not visited; waits for it if it is not read yet.
    Status Next();
    bool AtEnd() const { return !current_; }
    std::string_view Folder() const { return folder_; }
    std::size_t FileCount() const { return fileCount_; }

    // The folder's files in name order. A file's texts stay valid until NextFile or Next.
    bool FilesAtEnd() const { return !current_ || (index_ >= current_->files.size() && !current_->continues); }
    SnapshotFile File() const { return current_->files[index_]; }
    Status NextFile();

private:
    struct Slot {
        std::string folder;
        FolderFiles files;
        std::size_t fileCount = 0;
        bool continues = false;  // more files of the same folder follow in the next slot
    };
    void Read();
    Status ReadLargeFolder(std::unique_ptr<Slot> first);
    bool Push(std::unique_ptr<Slot> slot);
    std::unique_ptr<Slot> TakeFreeSlot();
    bool Full() const;
    Status Pull();

    SnapshotReader& reader_;
    FolderScan& folders_;

    // The merge's side.
    std::unique_ptr<Slot> current_;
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
