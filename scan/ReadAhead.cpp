#include "scan/ReadAhead.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <system_error>
#include <utility>

#include "store/Collation.h"

namespace quorin {

namespace {

// Look-ups handed out at a time: enough that handing them over costs little beside them, few
// enough that every reader gets a share of a large folder's part.
constexpr std::size_t kLookUpsAtATime = 128;

// Tries at the lock before sleeping on it, each a pause of some tens of cycles.
constexpr int kSpins = 100;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Look-ups of a folder that one thread does in one go, with its opening and listing.
constexpr std::size_t kSmallFolder = 256;

// One read or open in so many is checked for waits: the check costs two system calls.
constexpr int kSampleEvery = 8;
// Shares of 1024. With the page cache dropped about a third of the checked calls wait, with the
// tree in memory next to none: the spares wake above one in sixteen and sleep below one in
// sixty-four, so they neither flap nor wake for a stray wait.
constexpr int kSparesOn = 64;
constexpr int kSparesOff = 16;

// st_mode's type bits, and those of a regular file (the same on every system).
constexpr std::uint32_t kTypeBits = 0170000;
constexpr std::uint32_t kRegularType = 0100000;

// How often the walk asks whether to go on while fingerprints keep it: well within a second.
constexpr std::chrono::milliseconds kAskEvery{100};

}  // namespace

// A part of a folder's listing, while its look-ups are shared out and until the walk takes it.
struct ReadAhead::Piece {
    std::unique_ptr<ListingPart> part;
    std::uint32_t seq = 0;  // its place in the folder's listing
    std::size_t lookUps = 0;
    std::size_t nextLookUp = 0;  // the next to hand out
    std::size_t lookedUp = 0;
    bool ready = false;    // looked up and hashed, and its folders are among the subfolders
    std::size_t cost = 0;  // counted against the limit while held
    // The entries to hash, and their fingerprints by entry.
    std::vector<std::uint32_t> toHash;
    std::vector<ContentHash> hashes;
    std::size_t nextHash = 0;  // the next to hand out
    std::size_t hashed = 0;
};

struct ReadAhead::Node {
    Node* parent = nullptr;
    std::size_t index = 0;  // among the parent's subfolders in walk order
    std::string name;
    std::unique_ptr<Folder> folder;

    // How opening went, known once `ready`.
    bool ready = false;
    bool countedAhead = false;      // opened by a reader, not yet taken by the walk
    Status failure = Status::Ok();  // opening it failed the walk
    std::string unread;
    bool otherMount = false;
    bool hashed = false;  // its regular files get fingerprints
    std::string rel;      // when hashed: its real path under the root ("" for the root)

    // The listing: one thread at a time reads its next part (`claimed`).
    bool claimed = false;
    bool ended = false;       // no part is left to read
    std::size_t unready = 0;  // pieces not yet ready
    bool listed = false;      // ended, every piece ready, the subfolders in walk order
    bool entered = false;
    std::string brokenOff;
    std::deque<Piece> pieces;  // growing at the back while the walk takes them at the front
    std::uint32_t nextSeq = 0;

    // Subfolders, in walk order once listed. Only their names are held until they are opened.
    struct SubName {
        std::uint32_t at, size;  // the name in `subNames`, followed there by a "\"
        LeftOut leftOut;
        std::uint32_t seq, entry;  // where the listing gave it
        bool hashed;
    };
    std::string subNames;
    std::vector<SubName> subs;
    std::size_t nextOpen = 0;   // the next subfolder a reader may open
    std::size_t nextTaken = 0;  // the walk's
    std::deque<std::unique_ptr<Node>> opened;

    // Pieces the walk took all at once, with the folder, and whether those were all.
    std::deque<Piece> handed;
    bool handedAll = false;
    // The walk's part in hand.
    std::unique_ptr<ListingPart> current;
    std::vector<ContentHash> currentHashes;  // by entry, when any was hashed
    std::size_t nextFile = 0;
    std::string lookUpFailure;  // the first entry the walk met that could not be looked up

    std::string_view sub(std::size_t i) const { return {subNames.data() + subs[i].at, subs[i].size}; }
};

// A node's real path under the root, from its names up the chain; names never change.
std::string ReadAhead::relOf(const Node* node) {
    std::vector<const Node*> chain;
    for (const Node* n = node; n->parent; n = n->parent) chain.push_back(n);
    std::string rel;
    std::reverse(chain.begin(), chain.end());
    for (const Node* n : chain) {
        if (!rel.empty()) rel += '/';
        rel += n->name;
    }
    return rel;
}

ReadAhead::ReadAhead(ReadAheadLimits limits, std::string_view drivePath, Classify classify, ReadAheadHashing hashing)
    : limits_(limits), drivePath_(drivePath), classify_(std::move(classify)), hashing_(std::move(hashing)) {}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    abandon_ = true;  // a reader in a large file leaves it at its next read
    work_.notify_all();
    spare_.notify_all();
    for (std::thread& t : readers_) t.join();
    // Deepest first and without recursion: a chain of folders can be deeper than the stack.
    std::vector<std::unique_ptr<Node>> stack;
    if (root_) stack.push_back(std::move(root_));
    while (!stack.empty()) {
        Node* n = stack.back().get();
        if (n->opened.empty()) {
            stack.pop_back();
            continue;
        }
        stack.push_back(std::move(n->opened.back()));
        n->opened.pop_back();
    }
}

Result<ReadAhead::Node*> ReadAhead::Start(FolderListing& listing, const std::filesystem::path& root) {
    Result<std::unique_ptr<Folder>> opened = listing.OpenRoot(root);
    if (!opened) return opened.status();
    root_ = std::make_unique<Node>();
    root_->folder = std::move(*opened);
    root_->ready = root_->entered = true;
    root_->hashed = hashing_.covers && hashing_.covers(drivePath_ + '\\');
    lastAsked_ = std::chrono::steady_clock::now();
    current_ = root_.get();
    listing_ = &listing;
    for (int i = 0; i < limits_.readers; ++i) {
        try {
            readers_.emplace_back([this, spare = i >= limits_.awake] { run(spare); });
        } catch (const std::system_error&) {
            break;  // fewer readers; the walk reads what they don't
        }
    }
    return root_.get();
}

void ReadAhead::run(bool spare) {
    std::unique_lock lock(mutex_, std::defer_lock);
    relock(lock);
    for (;;) {
        Work w;
        ++idle_;
        if (spare)
            spare_.wait(lock, [&] { return quit_ || (diskWaits_ && (w = pick()).job != Job::None); });
        else
            work_.wait(lock, [&] { return quit_ || (w = pick()).job != Job::None; });
        --idle_;
        if (quit_) return;
        work(w, lock, false);
    }
}

void ReadAhead::work(Work w, std::unique_lock<std::mutex>& lock, bool onWalk) {
    // Readers wake one another only while there is work for them, never all at once; looking
    // for it costs, so only while one of them sleeps.
    const auto wakeAnother = [this] {
        if (idle_ > 0 && pick().job != Job::None) wake();
    };
    switch (w.job) {
        case Job::None:
            return;
        case Job::Read:
            w.node->claimed = true;
            wakeAnother();
            readPiece(w.node, lock);
            return;
        case Job::LookUp:
            lookUp(w.node, *w.piece, lock);
            return;
        case Job::Hash:
            hashFile(w.node, *w.piece, lock, onWalk);
            return;
        case Job::Open:
            break;
    }
    Node* parent = w.node;
    auto child = std::make_unique<Node>();
    child->parent = parent;
    child->index = parent->nextOpen++;
    child->name = parent->sub(child->index);
    child->hashed = parent->subs[child->index].hashed;
    if (child->hashed) child->rel = relOf(child.get());
    child->countedAhead = true;
    ++openedAhead_;
    Node* c = child.get();
    parent->opened.push_back(std::move(child));
    wakeAnother();
    open(c, lock);
}

// The first thing to do in the order the walk will need it: from its current folder, then
// below and after each folder on its path.
ReadAhead::Work ReadAhead::pick() {
    for (Node* n = current_; n; n = n->parent)
        if (Work w = visit(n); w.job != Job::None) return w;
    return {};
}

ReadAhead::Work ReadAhead::visit(Node* n) {
    if (!n->listed) {
        // The walk's folder may always have one piece coming beside the one in its hands.
        const bool room = heldBytes_ < limits_.bytes || (n == current_ && n->pieces.empty());
        if (!n->claimed && !n->ended && room) return {Job::Read, n};
        for (Piece& p : n->pieces) {
            if (p.nextLookUp < p.lookUps) return {Job::LookUp, n, &p};
            if (p.nextHash < p.toHash.size()) return {Job::Hash, n, &p};
        }
        return {};  // its subfolders are not known yet
    }
    for (Piece& p : n->pieces)
        if (p.nextHash < p.toHash.size()) return {Job::Hash, n, &p};
    for (const std::unique_ptr<Node>& c : n->opened) {
        if (c->entered || !c->ready || !c->folder) continue;
        if (Work w = visit(c.get()); w.job != Job::None) return w;
    }
    while (n->nextOpen < n->subs.size() && n->subs[n->nextOpen].leftOut != LeftOut::No) ++n->nextOpen;
    if (n->nextOpen < n->subs.size() && openedAhead_ < limits_.folders) return {Job::Open, n};
    return {};
}

void ReadAhead::readPiece(Node* node, std::unique_lock<std::mutex>& lock) {
    const bool sample = sampleNext();
    lock.unlock();
    const std::uint64_t waitsBefore = sample ? listing_->WaitsOfThisThread() : 0;
    std::unique_ptr<ListingPart> part = node->folder->NextPart();
    std::string brokenOff = part ? std::string() : node->folder->BrokenOff();
    const bool waited = sample && listing_->WaitsOfThisThread() != waitsBefore;
    relock(lock);
    if (sample) noteWaits(waited);
    node->claimed = false;
    if (!part) {
        node->ended = true;
        node->brokenOff = std::move(brokenOff);
        if (node->unready == 0) finishListing(node, lock);
        return;
    }
    Piece& piece = node->pieces.emplace_back();
    piece.seq = node->nextSeq++;
    piece.lookUps = part->LookUps();
    piece.cost = part->Bytes();
    piece.part = std::move(part);
    heldBytes_ += piece.cost;
    ++node->unready;
    if (piece.lookUps == 0) {
        finishPiece(node, piece, lock);
        return;
    }
    wake();
    done_.notify_one();  // the walk may be waiting for this folder: it can take look-ups too
}

// Takes the piece's next look-ups and does them.
void ReadAhead::lookUp(Node* node, Piece& piece, std::unique_lock<std::mutex>& lock) {
    const std::size_t from = piece.nextLookUp, to = std::min(from + kLookUpsAtATime, piece.lookUps);
    piece.nextLookUp = to;
    if (to < piece.lookUps) wake();
    lock.unlock();
    piece.part->LookUp(from, to);
    relock(lock);
    piece.lookedUp += to - from;
    if (piece.lookedUp == piece.lookUps) finishPiece(node, piece, lock);
}

// Called by whoever did the piece's last look-up: its folders join the subfolders, and the walk
// may take it.
void ReadAhead::finishPiece(Node* node, Piece& piece, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    std::vector<std::uint32_t> folders, toHash;
    std::vector<std::pair<std::uint32_t, const std::string*>> reused;
    FolderEntry e;
    for (std::size_t i = 0; i < piece.part->Count(); ++i) {
        if (!piece.part->Entry(i, e)) continue;
        if (e.isFolder) {
            folders.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        if (!node->hashed || (e.mode & kTypeBits) != kRegularType) continue;
        if (const std::string* before = hashing_.previous ? hashing_.previous(node->rel, e) : nullptr)
            reused.emplace_back(static_cast<std::uint32_t>(i), before);
        else
            toHash.push_back(static_cast<std::uint32_t>(i));
    }
    relock(lock);
    addSubs(node, piece, folders);
    --node->unready;
    if (!toHash.empty() || !reused.empty()) piece.hashes.resize(piece.part->Count());
    for (const auto& [i, sha] : reused) {
        piece.hashes[i].sha256 = *sha;
        piece.hashes[i].reused = true;
    }
    if (toHash.empty()) {
        piece.ready = true;
    } else {
        piece.toHash = std::move(toHash);
        wake();
    }
    done_.notify_one();  // the walk may take the piece, or hash its files
    if (node->ended && node->unready == 0) finishListing(node, lock);
}

// Made locked, or by the one thread that holds a node not yet ready.
void ReadAhead::addSubs(Node* node, const Piece& piece, const std::vector<std::uint32_t>& folders) {
    FolderEntry e;
    for (const std::uint32_t i : folders) {
        piece.part->Entry(i, e);
        node->subs.push_back({static_cast<std::uint32_t>(node->subNames.size()),
                              static_cast<std::uint32_t>(e.name.size()), LeftOut::No, piece.seq, i, false});
        node->subNames.append(e.name);
        node->subNames += '\\';
    }
}

// Takes the piece's next file to hash and hashes it.
void ReadAhead::hashFile(Node* node, Piece& piece, std::unique_lock<std::mutex>& lock, bool onWalk) {
    const std::uint32_t i = piece.toHash[piece.nextHash++];
    if (piece.nextHash < piece.toHash.size()) wake();
    lock.unlock();
    FolderEntry e;
    piece.part->Entry(i, e);
    ContentHash h = onWalk ? HashContent(
                                 *node->folder, e.name, [this] { return walkKeepsOn(); }, &bytesHashed_)
                           : HashContent(
                                 *node->folder, e.name, [this] { return !Abandoned(); }, &bytesHashed_);
    relock(lock);
    piece.hashes[i] = std::move(h);
    if (++piece.hashed == piece.toHash.size()) {
        piece.ready = true;
        done_.notify_one();
    }
}

// The walk's thread, while it hashes or waits for a fingerprint: asks its caller now and then.
bool ReadAhead::walkKeepsOn() {
    if (Abandoned()) return false;
    if (!hashing_.keepOn) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastAsked_ < kAskEvery) return true;
    lastAsked_ = now;
    if (hashing_.keepOn()) return true;
    abandon_ = true;
    return false;
}

// Called once, by whoever ended the listing or finished its last piece; nobody else touches the
// subfolders until they are listed.
void ReadAhead::finishListing(Node* node, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    orderSubs(node);
    relock(lock);
    node->listed = true;
    done_.notify_one();
    wake();
}

void ReadAhead::orderSubs(Node* node) const {
    // Siblings in byte order of their names, the shorter first where one begins the other: with
    // each folder walked before everything after it, folders come in CompareRel order of their
    // paths (a, a/b, a-b). Ties (a listing that gives a name twice) keep the listing's order,
    // however the pieces were shared out.
    const std::string& names = node->subNames;
    std::sort(node->subs.begin(), node->subs.end(), [&names](const Node::SubName& a, const Node::SubName& b) {
        const int c = std::string_view(names.data() + a.at, a.size).compare({names.data() + b.at, b.size});
        if (c != 0) return c < 0;
        return a.seq != b.seq ? a.seq < b.seq : a.entry < b.entry;
    });
    classifySubs(node);
}

void ReadAhead::open(Node* child, std::unique_lock<std::mutex>& lock) {
    const bool sample = sampleNext();
    lock.unlock();
    const std::uint64_t waitsBefore = sample ? listing_->WaitsOfThisThread() : 0;
    Result<OpenedFolder> r = child->parent->folder->OpenSub(child->name);
    if (r && r->folder) {
        child->folder = std::move(r->folder);
        if (!child->hashed) readSmall(child);
    }
    const bool waited = sample && listing_->WaitsOfThisThread() != waitsBefore;
    relock(lock);
    if (sample) noteWaits(waited);
    if (!r) {
        child->failure = r.status();
    } else if (!child->folder) {
        child->unread = std::move(r->unread);
        child->otherMount = r->otherMount;
    }
    for (const Piece& piece : child->pieces) heldBytes_ += piece.cost;
    child->listed = child->ended && child->unready == 0;
    child->ready = true;
    done_.notify_one();
    wake();
}

// A small folder is read and looked up whole by the thread that opened it, before it is ready, so
// no other thread touches it meanwhile: sharing out its few steps cost more hand-overs than the
// steps themselves. What is left of a larger one is shared out as usual.
void ReadAhead::readSmall(Node* node) {
    std::size_t lookUps = 0;
    std::vector<std::uint32_t> folders;
    FolderEntry e;
    for (;;) {
        std::unique_ptr<ListingPart> part = node->folder->NextPart();
        if (!part) {
            node->ended = true;
            node->brokenOff = node->folder->BrokenOff();
            break;
        }
        Piece& piece = node->pieces.emplace_back();
        piece.seq = node->nextSeq++;
        piece.lookUps = part->LookUps();
        piece.cost = part->Bytes();
        piece.part = std::move(part);
        ++node->unready;
        lookUps += piece.lookUps;
        if (lookUps > kSmallFolder) break;
        piece.part->LookUp(0, piece.lookUps);
        piece.nextLookUp = piece.lookedUp = piece.lookUps;
        folders.clear();
        for (std::size_t i = 0; i < piece.part->Count(); ++i)
            if (piece.part->Entry(i, e) && e.isFolder) folders.push_back(static_cast<std::uint32_t>(i));
        addSubs(node, piece, folders);
        piece.ready = true;
        --node->unready;
    }
    if (node->ended && node->unready == 0) orderSubs(node);
}

// The lock is held for a moment each time, so a thread that finds it taken tries again a little
// before it sleeps: sleeping and being woken cost the two threads far more than the wait.
void ReadAhead::relock(std::unique_lock<std::mutex>& lock) {
    for (int i = 0; i < kSpins; ++i) {
        if (lock.try_lock()) return;
        Pause();
    }
    lock.lock();
}

void ReadAhead::wake() {
    work_.notify_one();
    if (diskWaits_) spare_.notify_one();
}

bool ReadAhead::sampleNext() {
    if (++sinceSample_ < kSampleEvery) return false;
    sinceSample_ = 0;
    return true;
}

// Whether reads and opens keep their threads waiting: a running share of the samples, with a gap
// between turning the spares on and off so they don't flap.
void ReadAhead::noteWaits(bool waited) {
    waitShare_ += ((waited ? 1024 : 0) - waitShare_) / 16;
    if (!diskWaits_ && waitShare_ > kSparesOn) {
        diskWaits_ = true;
        spare_.notify_all();
    } else if (diskWaits_ && waitShare_ < kSparesOff) {
        diskWaits_ = false;
    }
}

void ReadAhead::classifySubs(Node* node) const {
    if (node->subs.empty()) return;
    std::vector<const Node*> chain;
    for (const Node* n = node; n->parent; n = n->parent) chain.push_back(n);
    std::string stored(drivePath_), real;
    stored += '\\';
    std::reverse(chain.begin(), chain.end());
    for (const Node* n : chain) {
        AppendUpperAscii(stored, n->name);
        stored += '\\';
        if (!real.empty()) real += '/';
        real += n->name;
    }
    const std::size_t storedBase = stored.size(), realBase = real.size();
    for (std::size_t i = 0; i < node->subs.size(); ++i) {
        const std::string_view name = node->sub(i);
        stored.resize(storedBase);
        AppendUpperAscii(stored, name);
        stored += '\\';
        real.resize(realBase);
        if (!real.empty()) real += '/';
        real.append(name);
        node->subs[i].leftOut = classify_(stored, real);
        node->subs[i].hashed = hashing_.covers && hashing_.covers(stored);
    }
}

bool ReadAhead::NextFile(Node* node, FolderEntry& entry, const ContentHash** hash) {
    if (hash) *hash = nullptr;
    for (;;) {
        if (Abandoned()) return false;
        if (node->current) {
            while (node->nextFile < node->current->Count()) {
                const std::size_t i = node->nextFile++;
                if (node->current->Entry(i, entry)) {
                    if (entry.isFolder) continue;
                    if (hash && i < node->currentHashes.size()) {
                        const ContentHash& h = node->currentHashes[i];
                        if (h.hashed() || !h.failure.empty()) *hash = &h;
                    }
                    return true;
                } else if (node->lookUpFailure.empty()) {
                    node->lookUpFailure = node->current->LookUpFailure(i);
                }
            }
            node->current.reset();
        }
        if (!node->handed.empty()) {
            node->current = std::move(node->handed.front().part);
            node->currentHashes = std::move(node->handed.front().hashes);
            node->handed.pop_front();
            node->nextFile = 0;
            continue;
        }
        if (node->handedAll) return false;
        std::unique_lock lock(mutex_, std::defer_lock);
        relock(lock);
        for (;;) {
            if (!node->pieces.empty() && node->pieces.front().ready) {
                Piece& front = node->pieces.front();
                const std::size_t before = heldBytes_;
                heldBytes_ -= front.cost;
                node->current = std::move(front.part);
                node->currentHashes = std::move(front.hashes);
                node->pieces.pop_front();
                node->nextFile = 0;
                // The folder's next part is wanted now; other work once half the room is free,
                // so sleeping readers wake in batches rather than once per part.
                const std::size_t half = limits_.bytes / 2;
                if ((!node->ended && !node->claimed) || (before > half && heldBytes_ <= half)) wake();
                break;
            }
            if (node->listed && node->pieces.empty()) return false;  // listed, yet maybe not hashed
            // The walk does itself what it waits for and nobody has taken yet.
            if (!node->pieces.empty() && node->pieces.front().nextLookUp < node->pieces.front().lookUps) {
                lookUp(node, node->pieces.front(), lock);
                continue;
            }
            if (!node->pieces.empty() && node->pieces.front().nextHash < node->pieces.front().toHash.size()) {
                hashFile(node, node->pieces.front(), lock, true);
                if (Abandoned()) return false;
                continue;
            }
            if (node->pieces.empty() && !node->claimed && !node->ended) {
                node->claimed = true;
                readPiece(node, lock);
                continue;
            }
            // Readers hashing a large file keep the walk waiting: it still answers a stop.
            if (!node->pieces.empty() && !node->pieces.front().toHash.empty()) {
                done_.wait_for(lock, kAskEvery);
                lock.unlock();
                const bool going = walkKeepsOn();  // asks no more often than kAskEvery
                relock(lock);
                if (!going) return false;
                continue;
            }
            done_.wait(lock);
        }
    }
}

const std::string& ReadAhead::BrokenOff(const Node* node) const { return node->brokenOff; }

const std::string& ReadAhead::LookUpFailure(const Node* node) const { return node->lookUpFailure; }

bool ReadAhead::MoreSubs(const Node* node) const { return node->nextTaken < node->subs.size(); }

ReadAhead::Sub ReadAhead::TakeSub(Node* node) {
    std::vector<std::unique_ptr<Node>> gone;  // closed outside the lock
    std::unique_lock lock(mutex_, std::defer_lock);
    relock(lock);
    for (Node* left : left_) {
        current_ = left->parent;
        gone.push_back(std::move(left->parent->opened.front()));
        left->parent->opened.pop_front();
    }
    left_.clear();
    const std::size_t i = node->nextTaken++;
    Sub out;
    out.name = node->sub(i);
    out.leftOut = node->subs[i].leftOut;
    if (out.leftOut != LeftOut::No) return out;

    Node* child;
    if (!node->opened.empty() && node->opened.front()->index == i) {
        child = node->opened.front().get();
        // The walk caught up with the readers: rather than sleep, it does the next thing they
        // would, which is what it needs after this folder. Fingerprints are left to them.
        while (!child->ready) {
            const Work w = pick();
            if (w.job == Job::Open || w.job == Job::Read || w.job == Job::LookUp)
                work(w, lock, true);
            else
                done_.wait(lock);
        }
    } else {  // no reader got to it: every earlier subfolder is taken, so nothing is opened
        auto made = std::make_unique<Node>();
        made->parent = node;
        made->index = i;
        made->name = out.name;
        made->hashed = node->subs[i].hashed;
        if (made->hashed) made->rel = relOf(made.get());
        child = made.get();
        node->nextOpen = i + 1;
        node->opened.push_back(std::move(made));
        open(child, lock);
    }
    if (child->countedAhead) {
        child->countedAhead = false;
        if (--openedAhead_ == limits_.folders / 2) wake();
    }
    if (!child->folder) {
        out.failure = child->failure;
        out.unread = std::move(child->unread);
        out.otherMount = child->otherMount;
        gone.push_back(std::move(node->opened.front()));
        node->opened.pop_front();
        return out;
    }
    child->entered = true;
    current_ = child;
    out.folder = child;
    // A folder read whole is the walk's from here: its files are taken without the lock.
    if (child->listed &&
        std::all_of(child->pieces.begin(), child->pieces.end(), [](const Piece& p) { return p.ready; })) {
        const std::size_t before = heldBytes_;
        for (Piece& p : child->pieces) heldBytes_ -= p.cost;
        child->handed = std::move(child->pieces);
        child->pieces.clear();
        child->handedAll = true;
        const std::size_t half = limits_.bytes / 2;
        if (before > half && heldBytes_ <= half) wake();
    } else if (!child->ended && !child->claimed) {
        wake();
    }
    return out;
}

// No reader touches a folder the walk has left (every subfolder was taken, every piece read), so
// it is closed at once; its node goes at the walk's next call under the lock, one lock fewer per
// folder.
void ReadAhead::Leave(Node* node) {
    node->folder.reset();
    if (node->parent) left_.push_back(node);
}

}  // namespace quorin
