#pragma once
// Lists folders ahead of the walk on a few reader threads. A disk that has nothing of the tree in
// memory answers several folders asked at once nearly as fast as one, so the readers open, list
// and stat the folders the walk will need next, in the order it will need them: its current
// folder first, then the subfolders below and after it, depth first in walk order. The walk takes
// each folder's files and subfolders in the same order as if it read them itself, and reads itself
// whatever no reader has taken yet, so it never waits for work nobody does.
//
// A small folder is opened, listed and looked up by one thread in one go, and the walk takes it
// whole: handing its few steps from thread to thread cost more than the steps. A larger one is
// read in parts, and the look-ups of a part (sizes, times, owners) are shared out among the
// readers and the walk, so it is looked up by all of them at once. A walk that catches up with
// the readers does their next job rather than sleep.
//
// What is held ahead is bounded whatever the tree's shape: at most `folders` folders opened ahead
// of the walk, and listed files up to about `bytes` (a large folder is read in parts as the walk
// takes them). The walk's own calls (NextFile, MoreSubs, TakeSub, Leave) come from one thread.
//
// The regular files of a folder under the Fingerprint list are hashed the same way, one file per
// job: a part is handed to the walk once its files are hashed, and the walk hashes itself what no
// reader has taken yet.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FolderListing.h"
#include "platform/Result.h"
#include "scan/ContentHash.h"

namespace quorin {

struct ReadAheadLimits {
    // Reader threads besides the walk's own; 0 reads everything on the walk's thread. With the
    // page cache dropped four measured best, with the tree in memory two (bench/README.md).
    int readers = 4;
    std::size_t folders = 64;
    std::size_t bytes = 4u << 20;
    // Readers that always work; the others, spares, only while reading and opening folders keeps
    // threads waiting for the disk. With nothing to wait for, more readers only share the
    // processors and the lock.
    int awake = 2;
};

// Which folders' files get a fingerprint, and how a walk that waits for them is stopped.
struct ReadAheadHashing {
    // From a folder's stored text ("C:\ETC\"): whether its regular files are hashed. Called on the
    // reader threads; none hashes nothing.
    std::function<bool(std::string_view stored)> covers;
    // A fingerprint recorded before for a file of the folder `rel` that has not changed since, or
    // null: that file is not read. Called on the reader threads.
    std::function<const std::string*(std::string_view rel, const FolderEntry& file)> previous;
    // Asked on the walk's thread about every tenth of a second while it waits for a fingerprint or
    // makes one: false abandons the hashing, and NextFile gives false with Abandoned() set.
    std::function<bool()> keepOn;
};

// Why a subfolder is not walked: the do-not-scan list, or one of the program's own folders.
enum class LeftOut { No, Excluded, Own };

class ReadAhead {
public:
    struct Node;
    // Decides from a subfolder's stored text ("C:\A\B\") and real path ("a/b") whether it is
    // walked; called on the reader threads.
    using Classify = std::function<LeftOut(std::string_view stored, std::string_view real)>;

    // A subfolder as the walk meets it.
    struct Sub {
        std::string_view name;  // as listed; valid while its parent is walked
        LeftOut leftOut = LeftOut::No;
        Node* folder = nullptr;         // when walked: enter it, and Leave it when done
        std::string unread;             // without a folder: why it could not be listed ("" = passed over)
        bool otherMount = false;        // passed over as another drive's mount point
        Status failure = Status::Ok();  // else opening it failed the walk
    };

    ReadAhead(ReadAheadLimits limits, std::string_view drivePath, Classify classify, ReadAheadHashing hashing = {});
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Opens the root and starts the readers.
    Result<Node*> Start(FolderListing& listing, const std::filesystem::path& root);
    // The folder's next file in listing order (subfolders are kept back for TakeSub); false at the
    // end of its listing. The entry's name is valid until the next call. For a file that was to be
    // hashed, `hash` gets its fingerprint or why there is none (valid as long as the name); else null.
    bool NextFile(Node* folder, FolderEntry& entry, const ContentHash** hash = nullptr);
    // Whether the walk was stopped while it waited for or made a fingerprint.
    bool Abandoned() const { return abandon_.load(std::memory_order_relaxed); }
    // The bytes read for fingerprints so far, by every thread, also part way through a file.
    std::uint64_t BytesHashed() const { return bytesHashed_.load(std::memory_order_relaxed); }
    // Once NextFile gave false: empty after a whole listing, else why it broke off.
    const std::string& BrokenOff(const Node* folder) const;
    // Once NextFile gave false: empty when every entry was looked up or vanished, else why the
    // first that could not be looked up failed. Such a folder was not read whole either.
    const std::string& LookUpFailure(const Node* folder) const;
    bool MoreSubs(const Node* folder) const;
    // The next subfolder in walk order, opened unless left out. Only after MoreSubs gave true.
    Sub TakeSub(Node* folder);
    // The walk is done with a folder it entered through TakeSub.
    void Leave(Node* folder);

private:
    struct Piece;
    enum class Job { None, Read, LookUp, Hash, Open };
    struct Work {
        Job job = Job::None;
        Node* node = nullptr;
        Piece* piece = nullptr;
    };

    void run(bool spare);
    // Does what was picked, locked; the walk's thread too while it would wait.
    void work(Work w, std::unique_lock<std::mutex>& lock, bool onWalk);
    Work pick();
    Work visit(Node* node);
    // These are called locked, and unlock while they work on what the caller claimed.
    void readPiece(Node* node, std::unique_lock<std::mutex>& lock);
    void lookUp(Node* node, Piece& piece, std::unique_lock<std::mutex>& lock);
    void finishPiece(Node* node, Piece& piece, std::unique_lock<std::mutex>& lock);
    void hashFile(Node* node, Piece& piece, std::unique_lock<std::mutex>& lock, bool onWalk);
    bool walkKeepsOn();
    static std::string relOf(const Node* node);
    void finishListing(Node* node, std::unique_lock<std::mutex>& lock);
    void open(Node* child, std::unique_lock<std::mutex>& lock);
    // These are called by the one thread that holds a node, or locked.
    void readSmall(Node* node);
    static void addSubs(Node* node, const Piece& piece, const std::vector<std::uint32_t>& folders);
    void orderSubs(Node* node) const;
    void classifySubs(Node* node) const;
    void relock(std::unique_lock<std::mutex>& lock);
    // The calls below are made locked.
    void wake();  // one reader, for work that just appeared
    bool sampleNext();
    void noteWaits(bool waited);

    const ReadAheadLimits limits_;
    const std::string drivePath_;
    const Classify classify_;
    const ReadAheadHashing hashing_;
    std::atomic<bool> abandon_ = false;  // hashing ends at the next read
    std::atomic<std::uint64_t> bytesHashed_ = 0;
    std::chrono::steady_clock::time_point lastAsked_;  // the walk's: when keepOn was last asked

    mutable std::mutex mutex_;
    std::condition_variable work_;   // readers that are always awake: something to do, or quit
    std::condition_variable spare_;  // the spares: the same, while the disk keeps readers waiting
    std::condition_variable done_;   // the walk: a piece was read or a folder opened
    std::unique_ptr<Node> root_;
    Node* current_ = nullptr;  // the walk's deepest entered folder
    std::vector<Node*> left_;  // the walk's: folders it left, let go of at its next TakeSub
    std::size_t openedAhead_ = 0;
    std::size_t heldBytes_ = 0;
    bool quit_ = false;
    int idle_ = 0;  // readers waiting for work
    FolderListing* listing_ = nullptr;
    int sinceSample_ = 0;
    int waitShare_ = 0;  // of 1024
    bool diskWaits_ = false;
    std::vector<std::thread> readers_;
};

}  // namespace quorin
