/*
 * Feeds the merge one format-2 SnapShot, read ahead on a thread of its own. The thread walks each
 * folder's files in chunks of at most kChunkRows and pushes them through a ReadAhead queue; the
 * merge takes them back through Next, NextFile and Pull, handing each spent slot back for reuse.
 */
#include "compare/FactsFeed.h"

#include "platform/Sqlite.h"

namespace quorin {

namespace {

// A folder of 5000 files travels as chunks of 2048, 2048 and 904, each but the last marked as
// continuing.
constexpr std::size_t kChunkRows = 2 * 1024;

}  // namespace

SnapshotRecords RecordsOf(OpenedSnapshot& snapshot) {
    SnapshotRecords records{snapshot.DisplayName(), snapshot.Made(), snapshot.Unread(), snapshot.Excluded()};
    // Both the records' own unread folders and the format-2 table of them end up in one list.
    for (const UnreadFolder2& unread : snapshot.Rows().Unread2()) records.unread.push_back({unread.put, unread.reason});
    // Tables that can't be read here fail the pass over the rows, which reads them too.
    if (auto unhashed = snapshot.Rows().UnhashedPlaces()) records.unhashed = std::move(*unhashed);
    return records;
}

// The thread starts last, once reader_ and records_ are in place.
FactsFeed::FactsFeed(OpenedSnapshot& snapshot)
    : reader_(snapshot.Rows()), records_(RecordsOf(snapshot)), thread_([this] { Read(); }) {}

FactsFeed::~FactsFeed() {
    // Stop comes first, so that a thread waiting for a free slot or for room in the queue wakes up
    // and can be joined.
    queue_.Stop();
    thread_.join();
}

// Each chunk is pushed once the next is read, so that it knows whether more of its folder follow;
// a folder that needs a second chunk is counted by the database for the files bar.
Status FactsFeed::ReadFolders(FactsPass& pass) {
    FolderFacts folder;
    for (;;) {
        auto more = pass.NextFolder(folder);
        if (!more) return more.status();
        if (!*more) return Status::Ok();
        auto slot = queue_.TakeFreeSlot();
        slot->put = folder.put;
        slot->rel = folder.rel;
        if (Status read = pass.ReadFiles(slot->files, kChunkRows); !read) return read;
        slot->fileCount = slot->files.size();
        while (slot->files.size() == kChunkRows) {
            auto next = queue_.TakeFreeSlot();
            if (Status read = pass.ReadFiles(next->files, kChunkRows); !read) return read;
            // A folder of exactly 2048 files fills its one chunk; the empty read that follows is
            // handed back instead of pushed.
            if (next->files.empty()) {
                queue_.Recycle(std::move(next));
                break;
            }
            if (!slot->continues) {
                auto count = reader_.FolderFileCount(folder.id);
                if (!count) return count.status();
                // A folder spread over chunks reports the database's count of its files, not the
                // size of a chunk.
                slot->fileCount = static_cast<std::size_t>(*count);
            }
            next->put = slot->put;
            next->rel = slot->rel;
            next->fileCount = slot->fileCount;
            slot->continues = true;
            // A failed Push means the feed is stopping, so the thread quits without an error.
            if (!queue_.Push(std::move(slot))) return Status::Ok();
            slot = std::move(next);
        }
        slot->continues = false;
        if (!queue_.Push(std::move(slot))) return Status::Ok();
    }
}

void FactsFeed::Read() {
    Status status = Status::Ok();
    try {
        auto count = reader_.FolderCount();
        status = count.status();
        // The count is handed over even when it failed, so a caller waiting on FolderCount learns
        // the failure.
        queue_.SetFolderCount(std::move(count));
        if (status) {
            auto pass = reader_.RealFacts();
            status = pass ? ReadFolders(**pass) : pass.status();
        }
    } catch (const sqlite::Error& e) {
        status = Status::Fail(e.status(), std::string("Can't read ") + reader_.what() + ": " + e.what());
    } catch (const std::exception& e) {
        status = Status::Fail(StatusCode::Failed, std::string("Can't read ") + reader_.what() + ": " + e.what());
    }
    // Every outcome, exceptions included, reaches Finish, so the merge never waits for a chunk
    // that will not come.
    queue_.Finish(status);
}

Status FactsFeed::Pull() {
    // The slot in hand goes back to the queue; a failure leaves current_ empty.
    auto next = queue_.Take(std::move(current_));
    if (!next) return next.status();
    current_ = std::move(*next);
    index_ = 0;
    return Status::Ok();
}

Status FactsFeed::Next() {
    // Skips whatever chunks are left of the folder in hand.
    while (current_ && current_->continues)
        if (Status pulled = Pull(); !pulled) return pulled;
    if (Status pulled = Pull(); !pulled) return pulled;
    if (current_) {
        put_ = current_->put;
        rel_ = current_->rel;
    }
    return Status::Ok();
}

Status FactsFeed::NextFile() {
    // Past the end of a chunk that continues, the next chunk of the same folder is pulled.
    if (++index_ < current_->files.size() || !current_->continues) return Status::Ok();
    return Pull();
}

Status FactsFeed::CheckDigest() {
    // Waits for the thread's result before the reader is used on this thread.
    if (Status read = queue_.Done(); !read) return read;
    return reader_.CheckDigest();
}

}  // namespace quorin
