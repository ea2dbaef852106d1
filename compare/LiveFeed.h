#pragma once
// The drive as it is now, handed to the merge while the walk reads it, in place of a SnapShot
// written and read back. The walk's thread gives each folder (WalkSink); once the next one begins,
// its files go sorted by the bytes of their names, as a SnapShot of format 2 gives them, through a
// bounded queue to the merge on the caller's thread (FactsInput), a chunk at a time. What the walk
// records besides files (folders not read or left out, files whose content could not be read)
// travels with the next folder handed over and joins the records before that folder reaches the
// merge: each concerns that folder or one after it. Memory is bounded whatever the tree: a folder
// of more than `spillRows` files is sorted in a temporary database, and between the threads only a
// bounded number of rows waits.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compare/FactsInput.h"
#include "scan/WalkSink.h"

namespace quorin {

class LiveFeed final : public WalkSink, public FactsInput {
public:
    // `records` brings the name and the record of the scan. The drive's folders are counted only
    // at the end, so FolderCount gives `folderGuess`. While the merge waits for the walk,
    // `waiting` runs every `every`; a false from it stops the wait with the code Stopped.
    LiveFeed(char letter, SnapshotRecords records, std::int64_t folderGuess, std::function<bool()> waiting,
             std::chrono::milliseconds every = std::chrono::milliseconds(50), std::size_t spillRows = 64 * 1024);
    ~LiveFeed() override;
    LiveFeed(const LiveFeed&) = delete;
    LiveFeed& operator=(const LiveFeed&) = delete;

    // The walk's side. A hand-over fails only once the merge has stopped the feed.
    bool AddFolder(std::string_view rel) override;
    bool AddFile(const FileFacts& file) override;
    bool AddUnread(std::string_view rel, std::string_view reason) override;
    bool AddExcluded(std::string_view put) override;
    bool AddUnhashed(std::string_view name, std::string_view reason) override;
    // The sort's failure, else the code Stopped: the merge stopped the feed.
    Status Failure() override;
    // The walk has ended: after a complete walk the last folder and records are handed over, else
    // the merge gets `walked` as the failure of its next step.
    void Finish(const Status& walked);
    // The merge's side is done with the feed: the walk's next hand-over fails.
    void Stop();

    // The merge's side.
    const SnapshotRecords& Records() const override { return records_; }
    Result<std::int64_t> FolderCount() override { return folderGuess_; }
    Status Next() override;
    bool AtEnd() const override { return !current_; }
    std::string_view Folder() const override;
    std::string_view Rel() const override;
    std::size_t FileCount() const override;
    bool FilesAtEnd() const override;
    FileFacts File() const override;
    Status NextFile() override;
    // Nothing stored to check: how the walk ended.
    Status CheckDigest() override;

private:
    struct Recorded;
    struct Slot;
    class Queue;
    class Spill;
    // Moves the rows held into the temporary database; false when it failed.
    bool SpillRows();
    // Sorts the folder in hand and pushes it; false once the feed was stopped.
    bool HandOver();
    std::unique_ptr<Slot> FreeSlot();
    Status Pull();

    const char letter_;
    const std::int64_t folderGuess_;
    const std::function<bool()> waiting_;
    const std::chrono::milliseconds every_;
    const std::size_t spillRows_;
    const std::unique_ptr<Queue> queue_;

    // The walk's side.
    bool inFolder_ = false;
    std::string rel_;
    const std::unique_ptr<Slot> whole_;  // the folder in hand whole, with what was recorded since the last
    std::vector<std::string_view> names_;
    std::vector<std::uint32_t> order_;
    std::unique_ptr<Spill> spill_;  // made for the first folder too large to hold
    bool spilled_ = false;          // the folder in hand is partly there
    std::size_t spilledCount_ = 0;  // how many of its files
    Status failure_ = Status::Ok();

    // The merge's side.
    SnapshotRecords records_;
    std::unique_ptr<Slot> current_;
    std::size_t index_ = 0;
    // The folder's texts are its own: a view of them must outlive the chunk handed back, which the
    // walk may fill with another folder meanwhile.
    std::string put_, folderRel_;
};

}  // namespace quorin
