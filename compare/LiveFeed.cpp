/*
 * Carries a drive's walk to the merge while the walk runs, bridging the walk's thread and the
 * merge's thread. On the walk's side, a folder's files gather in `whole_`; past `spillRows_` rows
 * they move into a `Spill` table. When the next folder begins, or at `Finish`, `HandOver` sorts
 * them by name bytes and pushes them in slots of at most `kChunkRows` rows, with the records
 * gathered since the last hand-over. On the merge's side, `Next` and `NextFile` go through `Pull`,
 * which hands the used slot back and absorbs each slot's records into `records_` before its files
 * are seen.
 */
#include "compare/LiveFeed.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "compare/ReadAhead.h"
#include "platform/Sqlite.h"
#include "store/FactsPass.h"
#include "store/RealPath.h"

namespace quorin {

namespace {

// Rows per slot; a folder larger than this is split across slots that all carry the same folder
// texts and file count.
constexpr std::size_t kChunkRows = 2 * 1024;

// The source is cleared as well, so a slot goes back to the queue with no records left in it.
template <class T>
void moveAppend(std::vector<T>& to, std::vector<T>& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

}  // namespace

// What the walk recorded since the last hand-over; it travels with the next slot pushed.
struct LiveFeed::Recorded {
    std::vector<UnreadFolder> unread;
    std::vector<std::string> excluded;
    std::vector<UnhashedPlace> unhashed;
    bool empty() const { return unread.empty() && excluded.empty() && unhashed.empty(); }
};

struct LiveFeed::Slot {
    std::string put, rel;
    FileFactsChunk files;
    std::size_t fileCount = 0;
    bool continues = false;    // more files of the same folder follow in the next slot
    bool recordsOnly = false;  // the records after the last folder
    Recorded recorded;         // since the folder before
    std::size_t Rows() const { return files.size(); }
    void Trim() {}  // a chunk holds a bounded number of rows
};

class LiveFeed::Queue : public ReadAhead<Slot> {};

// The files of one large folder, sorted by SQLite on disk: a private temporary database, which the
// library deletes when it closes. The name is a BLOB, so it sorts by its bytes.
class LiveFeed::Spill {
public:
    // `db_` is declared before `insert_`, so the database exists before the statement is prepared
    // from it, and the statement goes before the database on destruction.
    Spill() : db_(Open()), insert_(db_.prepare("INSERT INTO Spill VALUES (?,?,?,?,?,?,?,?,?,?,?);")) {}
    void Add(const FileFactsChunk& rows) {
        // One transaction per call, committed only after the last row is inserted.
        sqlite::Transaction transaction(db_);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The copy `file` lives until `run()`, so bytes bound from it are still in place when
            // the row is inserted.
            const FileFacts file = rows[i];
            insert_.bindBlobStatic(1, file.name)
                .bind(2, file.size)
                .bind(3, file.mtimeNs)
                .bind(4, file.ctimeNs)
                .bind(5, std::int64_t{file.mode})
                .bind(6, std::int64_t{file.uid})
                .bind(7, std::int64_t{file.gid})
                .bind(8, static_cast<std::int64_t>(file.ino))
                .bind(9, static_cast<std::int64_t>(file.links));
            if (file.target)
                insert_.bindBlobStatic(10, *file.target);
            else
                insert_.bindNull(10);
            if (file.sha256)
                insert_.bindBlobStatic(11, *file.sha256);
            else
                insert_.bindNull(11);
            insert_.run();
        }
        transaction.commit();
    }
    // Every file in name order, then none left.
    template <class Each>
    void Drain(Each&& each) {
        {
            // SQLite compares BLOBs byte by byte, which is the same order as the in-memory sort of
            // `names_`.
            auto rows = db_.prepare("SELECT * FROM Spill ORDER BY Name;");
            // The inner block ends the statement before the DELETE below runs.
            while (rows.step()) {
                FileFacts file;
                file.name = rows.blob(0);
                file.size = rows.integer(1);
                file.mtimeNs = rows.integer(2);
                file.ctimeNs = rows.integer(3);
                file.mode = static_cast<std::uint32_t>(rows.integer(4));
                file.uid = static_cast<std::uint32_t>(rows.integer(5));
                file.gid = static_cast<std::uint32_t>(rows.integer(6));
                file.ino = static_cast<std::uint64_t>(rows.integer(7));
                file.links = static_cast<std::uint64_t>(rows.integer(8));
                // A NULL column leaves the optional empty, as it was before `Add` stored it.
                if (!rows.isNull(9)) file.target = rows.blob(9);
                if (!rows.isNull(10)) file.sha256 = rows.blob(10);
                // A false from `each` returns at once, without the DELETE, leaving the remaining
                // rows in the table.
                if (!each(file)) return;
            }
        }
        // Empties the table so the next large folder, which reuses this Spill, starts with no
        // rows.
        db_.exec("DELETE FROM Spill;");
    }

private:
    // No path: a database of its own on disk, never shared, gone once closed.
    static sqlite::Database Open() {
        sqlite::Database db(std::filesystem::path(), sqlite::OpenMode::Create);
        // The table is scratch for one sort, so neither a rollback journal nor disk syncs are
        // needed.
        db.exec("PRAGMA journal_mode=OFF;");
        db.exec("PRAGMA synchronous=OFF;");
        db.exec(
            "CREATE TABLE Spill (Name BLOB, Size INTEGER, MtimeNs INTEGER, CtimeNs INTEGER, Mode INTEGER, "
            "Uid INTEGER, Gid INTEGER, Ino INTEGER, Links INTEGER, Target BLOB, Sha256 BLOB);");
        return db;
    }

    sqlite::Database db_;
    sqlite::Statement insert_;
};

// A `spillRows` of 0 is raised to 1, which behaves the same way: every added file is spilled at
// once.
LiveFeed::LiveFeed(char letter, SnapshotRecords records, std::int64_t folderGuess, std::function<bool()> waiting,
                   std::chrono::milliseconds every, std::size_t spillRows)
    : letter_(letter),
      folderGuess_(folderGuess),
      waiting_(std::move(waiting)),
      every_(every),
      spillRows_(std::max<std::size_t>(spillRows, 1)),
      queue_(std::make_unique<Queue>()),
      whole_(std::make_unique<Slot>()),
      records_(std::move(records)) {
    queue_->SetFolderCount(folderGuess);
}

LiveFeed::~LiveFeed() = default;

void LiveFeed::Stop() { queue_->Stop(); }

bool LiveFeed::AddFolder(std::string_view rel) {
    // The previous folder is complete only now, so it can be sorted and handed over.
    if (!HandOver()) return false;
    inFolder_ = true;
    rel_.assign(rel);
    whole_->files.Clear();
    return true;
}

bool LiveFeed::AddFile(const FileFacts& file) {
    whole_->files.Add(file);
    // Example with the default 64K: the 65,536th file makes the size reach the limit, so all
    // 65,536 rows are spilled and the chunk is cleared.
    return whole_->files.size() < spillRows_ || SpillRows();
}

bool LiveFeed::SpillRows() {
    try {
        // The Spill is made only once, for the first folder that overflows, and is reused after
        // that.
        if (!spill_) spill_ = std::make_unique<Spill>();
        spill_->Add(whole_->files);
    } catch (const std::exception& e) {
        // Returning false stops the walk; `Failure` then reports this message instead of Stopped.
        failure_ = Status::Fail(StatusCode::Io, std::string("Can't sort the files of a large folder: ") + e.what());
        return false;
    }
    spilledCount_ += whole_->files.size();
    whole_->files.Clear();
    spilled_ = true;
    return true;
}

Status LiveFeed::Failure() { return failure_ ? Status::Stopped() : failure_; }

bool LiveFeed::AddUnread(std::string_view rel, std::string_view reason) {
    whole_->recorded.unread.push_back({PutOfRel(letter_, rel), std::string(reason)});
    return true;
}

bool LiveFeed::AddExcluded(std::string_view put) {
    whole_->recorded.excluded.emplace_back(put);
    return true;
}

bool LiveFeed::AddUnhashed(std::string_view name, std::string_view reason) {
    // Takes the folder in hand's `rel_`, so it must come after that folder's `AddFolder`.
    whole_->recorded.unhashed.push_back({rel_, std::string(name), std::string(reason)});
    return true;
}

// Only the files and the flags are reset; each caller sets the texts, the count and the records it
// uses.
std::unique_ptr<LiveFeed::Slot> LiveFeed::FreeSlot() {
    auto slot = queue_->TakeFreeSlot();
    slot->files.Clear();
    slot->continues = false;
    slot->recordsOnly = false;
    return slot;
}

// The walk lists a folder in the file system's order; the merge pairs names in byte order.
bool LiveFeed::HandOver() {
    // No folder is in hand on the first `AddFolder`, or when nothing was walked.
    if (!inFolder_) return true;
    inFolder_ = false;
    const FileFactsChunk& whole = whole_->files;
    const std::size_t count = whole.size();

    auto slot = FreeSlot();
    slot->put = PutOfRel(letter_, rel_);
    slot->rel = rel_;
    slot->fileCount = count;
    slot->recorded = std::move(whole_->recorded);
    whole_->recorded = {};
    bool going = true;
    const auto add = [&](const FileFacts& file) {
        // Example: 5,000 files give slots of 2,048, 2,048 and 904 rows. The first two are marked
        // `continues`, and all three carry a `fileCount` of 5,000.
        if (slot->files.size() == kChunkRows) {
            slot->continues = true;
            auto next = FreeSlot();
            next->put = slot->put;
            next->rel = slot->rel;
            next->fileCount = slot->fileCount;
            going = queue_->Push(std::move(slot));
            slot = std::move(next);
            // A failed push means the merge stopped the queue; the false also ends `Drain` early.
            if (!going) return false;
        }
        slot->files.Add(file);
        return true;
    };
    if (!spilled_) {
        // Indexes are sorted over name views rather than moving the rows. The views point into
        // `whole`, which stays unchanged until the next `AddFolder`. The buffers are reused from
        // folder to folder.
        names_.resize(count);
        order_.resize(count);
        for (std::size_t i = 0; i < count; ++i) names_[i] = whole[i].name;
        std::iota(order_.begin(), order_.end(), std::uint32_t{0});
        std::sort(order_.begin(), order_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return names_[a] < names_[b]; });
        for (const std::uint32_t i : order_)
            if (!add(whole[i])) return false;
        // Pushed even when it holds no rows, so an empty folder still reaches the merge as one
        // slot.
        return queue_->Push(std::move(slot));
    }
    spilled_ = false;
    slot->fileCount = spilledCount_ + count;
    spilledCount_ = 0;
    try {
        // The rows still in memory join those already spilled, so the whole folder is sorted in
        // one query.
        spill_->Add(whole);
        spill_->Drain(add);
    } catch (const std::exception& e) {
        failure_ = Status::Fail(StatusCode::Io, std::string("Can't sort the files of a large folder: ") + e.what());
        return false;
    }
    // `going` is false when a push inside `Drain` failed.
    return going && queue_->Push(std::move(slot));
}

void LiveFeed::Finish(const Status& walked) {
    Status end = walked;
    // After a failed walk nothing more is handed over; the merge gets `walked` as its failure.
    if (end) {
        bool handed = HandOver();
        // Records gathered after the last folder go in a slot of their own, which `Pull` absorbs
        // without showing it as a folder.
        if (handed && !whole_->recorded.empty()) {
            auto slot = FreeSlot();
            slot->recordsOnly = true;
            slot->fileCount = 0;
            slot->recorded = std::move(whole_->recorded);
            whole_->recorded = {};
            handed = queue_->Push(std::move(slot));
        }
        if (!handed) end = Failure();
    }
    queue_->Finish(end);
}

std::string_view LiveFeed::Folder() const { return put_; }
std::string_view LiveFeed::Rel() const { return folderRel_; }
std::size_t LiveFeed::FileCount() const { return current_->fileCount; }
// Reaching the end of a chunk marked `continues` is not the folder's end; `NextFile` pulls the
// next chunk when that happens.
bool LiveFeed::FilesAtEnd() const { return !current_ || (index_ >= current_->files.size() && !current_->continues); }
FileFacts LiveFeed::File() const { return current_->files[index_]; }
Status LiveFeed::CheckDigest() { return queue_->Done(); }

// Takes the next slot, its records first; none at the end.
Status LiveFeed::Pull() {
    for (;;) {
        // The used slot goes back for the walk to refill. While the walk is slow, `waiting_` runs
        // every `every_`. A null slot marks the end.
        auto next = queue_->Take(std::move(current_), every_, waiting_);
        if (!next) return next.status();
        current_ = std::move(*next);
        index_ = 0;
        if (!current_) return Status::Ok();
        Recorded& recorded = current_->recorded;
        moveAppend(records_.unread, recorded.unread);
        moveAppend(records_.excluded, recorded.excluded);
        moveAppend(records_.unhashed, recorded.unhashed);
        if (!current_->recordsOnly) return Status::Ok();
    }
}

Status LiveFeed::Next() {
    // Chunks of the current folder that were not visited are passed over, so the next pull starts
    // a new folder.
    while (current_ && current_->continues)
        if (Status pulled = Pull(); !pulled) return pulled;
    if (Status pulled = Pull(); !pulled) return pulled;
    if (current_) {
        // Copied out, because the slot returns to the walk on the next `Pull`.
        put_ = current_->put;
        folderRel_ = current_->rel;
    }
    return Status::Ok();
}

Status LiveFeed::NextFile() {
    // Example: in a continuing chunk of 2,048 rows, moving from index 2,047 reaches 2,048, so the
    // next chunk is pulled and `index_` restarts at 0.
    if (++index_ < current_->files.size() || !current_->continues) return Status::Ok();
    return Pull();
}

}  // namespace quorin
