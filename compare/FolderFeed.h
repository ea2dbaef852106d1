#pragma once
// Reads one SnapShot's folders ahead of the merge, on a thread of its own, so that both SnapShots
// are read at once while the merge, with its yields and its writes, runs on the caller's thread.
// Each folder arrives with its files read and sorted. Only a bounded number of rows waits in
// between, so memory does not grow with the size of the SnapShot.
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

    // How many folders the list holds; the feed's thread counts them before it reads ahead.
    Result<std::int64_t> FolderCount();
    // Moves to the next folder, the first one on the first call; waits for it if it is not read yet.
    Status Next();
    bool AtEnd() const { return !current_; }
    std::string_view Folder() const { return current_->folder; }
    const FolderFiles& Files() const { return current_->files; }

private:
    struct Slot {
        std::string folder;
        FolderFiles files;
    };
    void Read();
    std::unique_ptr<Slot> TakeFreeSlot();
    bool Full() const;

    SnapshotReader& reader_;
    FolderScan& folders_;
    std::unique_ptr<Slot> current_;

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
