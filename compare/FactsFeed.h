#pragma once
// Reads one SnapShot of format version 2 ahead of the merge, on a thread of its own, as FolderFeed
// does for the stored form: a folder's files come in chunks of a bounded size, so memory grows
// neither with the SnapShot nor with its largest folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "compare/FactsInput.h"
#include "compare/ReadAhead.h"
#include "store/FactsPass.h"
#include "store/OpenedSnapshot.h"

namespace quorin {

class FactsFeed : public FactsInput {
public:
    // From here on only the feed's thread reads the SnapShot's rows, until CheckDigest.
    explicit FactsFeed(OpenedSnapshot& snapshot);
    // Stops the thread and waits for it.
    ~FactsFeed() override;
    FactsFeed(const FactsFeed&) = delete;
    FactsFeed& operator=(const FactsFeed&) = delete;

    const SnapshotRecords& Records() const override { return records_; }
    Result<std::int64_t> FolderCount() override { return queue_.FolderCount(); }

    Status Next() override;
    bool AtEnd() const override { return !current_; }
    std::string_view Folder() const override { return put_; }
    std::string_view Rel() const override { return rel_; }
    std::size_t FileCount() const override { return current_->fileCount; }

    bool FilesAtEnd() const override { return !current_ || (index_ >= current_->files.size() && !current_->continues); }
    FileFacts File() const override { return current_->files[index_]; }
    Status NextFile() override;

    Status CheckDigest() override;

private:
    struct Slot {
        std::string put, rel;
        FileFactsChunk files;
        std::size_t fileCount = 0;
        bool continues = false;  // more files of the same folder follow in the next slot
        std::size_t Rows() const { return files.size(); }
        void Trim() {}  // a chunk holds a bounded number of rows
    };
    void Read();
    Status ReadFolders(FactsPass& pass);
    Status Pull();

    SnapshotReader& reader_;
    const SnapshotRecords records_;
    ReadAhead<Slot> queue_;

    // The merge's side. The folder's texts are its own: a view of them must outlive the chunk
    // handed back, which the reader may fill with another folder meanwhile.
    std::unique_ptr<Slot> current_;
    std::size_t index_ = 0;
    std::string put_, rel_;

    std::thread thread_;  // last, so it starts after everything it uses
};

// The records of a SnapShot as the comparison takes them: a folder not read by its stored form.
SnapshotRecords RecordsOf(OpenedSnapshot& snapshot);

}  // namespace quorin
