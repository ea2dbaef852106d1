// Folders read ahead on several threads give the walk exactly what reading them itself gives: the
// same calls to the sink in the same order, the same yields and status texts, the same stop; and
// what is held ahead stays bounded whatever the tree's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "RecordingSink.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/testing/FakeFolderListing.h"
#include "tests/TempDir.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// The sink's calls, the yields and the status texts, in one sequence.
Recorded Walk(FolderListing& listing, const std::filesystem::path& root, ReadAheadLimits limits,
              const ScanExclusion& exclusion = {}, const std::string& stopAtStatus = {}) {
    RecordingSink sink;
    bool stop = false;
    WorkContext work;
    work.stopFlag = &stop;
    work.yield = [&] { sink.lines.push_back("yield"); };
    work.status = [&](std::string_view s) {
        sink.lines.push_back("status " + std::string(s));
        if (s == stopAtStatus) stop = true;
    };
    FolderWalker walker(sink, exclusion, work, nullptr, limits);
    Result<WalkEnd> end = walker.ScanFolder(listing, root, "C:");
    return RecordedWalk(end, sink);
}

// Tight limits make the readers wait for the walk often: pieces of one folder, few folders ahead.
const ReadAheadLimits kSeveral[] = {{1, 64, 4u << 20}, {4, 3, 8 * 1024}, {8, 1, 1}};
const ReadAheadLimits kAlone{0, 64, 4u << 20};

void Chain(FakeNode& at, int depth) {
    FakeNode* n = &at;
    for (int i = 0; i < depth; ++i) {
        n->file("f" + std::to_string(i));
        n->folder("side").file("s");
        n = &n->folder("d");
    }
    n->file("bottom");
}

}  // namespace

TEST(ReadAhead, SeveralReadersHandOverWhatOneDoes) {
    TempDir app;
    FakeFolderListing listing;
    FakeNode& root = listing.root;
    root.file("r1", 1, 10);
    FakeNode& wide = root.folder("Wide");
    for (int i = 0; i < 5000; ++i) {
        wide.file("w" + std::to_string(i), i, i);
        if (i % 1000 == 0) {
            FakeNode& sub = wide.folder("sub" + std::to_string(i));
            sub.file("x");
            sub.typeUnknown = i % 2000 == 0;  // a folder only its look-up reveals
        }
    }
    // Twins in parts far apart: the order of equal names must not depend on which part's
    // look-ups end first.
    wide.folder("twin").file("t2").typeUnknown = true;
    wide.children.push_front(FakeNode{});
    wide.children.front().name = "Twin";
    wide.children.front().isFolder = true;
    wide.children.front().file("t1");
    Chain(root.folder("deep"), 150);
    for (const char* name : {"ab", "AB", "a b", "a.b", "Z"}) root.folder(name).file("t");
    FakeNode& locked = root.folder("Locked");
    locked.file("hidden");
    locked.unreadable = "Permission denied";
    FakeNode& cut = root.folder("cut");
    cut.file("c1").folder("below").file("b1");
    cut.file("c2");
    cut.breaksAfter = 2;
    cut.breaksWith = "Input/output error";
    root.folder("other").elsewhere = true;
    root.folder("Skip").folder("inner").file("never");
    root.folder("Data").file("own.tmp");
    root.file("r2");
    ScanExclusion exclusion{true, {"C:\\SKIP\\"}};
    exclusion.ownFolders = {app / "Data"};

    const Recorded alone = Walk(listing, app.path(), kAlone, exclusion);
    ASSERT_EQ(alone.result, "");
    ASSERT_TRUE(std::count(alone.lines.begin(), alone.lines.end(), "excluded C:\\DATA\\"));
    ASSERT_TRUE(std::count(alone.lines.begin(), alone.lines.end(), "unread C:\\LOCKED\\ Permission denied"));
    for (const ReadAheadLimits& limits : kSeveral) {
        SCOPED_TRACE("readers " + std::to_string(limits.readers) + ", folders " + std::to_string(limits.folders));
        const Recorded several = Walk(listing, app.path(), limits, exclusion);
        EXPECT_EQ(several.result, "");
        EXPECT_TRUE(several.lines == alone.lines);  // thousands of lines: no dump on a mismatch
    }
}

// The stop is tested where the walk alone tests it, whatever the readers have read meanwhile.
TEST(ReadAhead, StopEndsTheWalkAtTheSamePoint) {
    FakeFolderListing listing;
    for (int i = 0; i < 40; ++i) {
        FakeNode& f = listing.root.folder("f" + std::to_string(i));
        f.file("a");
        Chain(f, 3);
    }
    for (const char* at : {"C:\\f7\\d\\", "C:\\f39\\d\\d\\d\\"}) {
        SCOPED_TRACE(at);
        const Recorded alone = Walk(listing, "/", kAlone, {}, at);
        ASSERT_EQ(alone.result, "stopped");
        for (const ReadAheadLimits& limits : kSeveral) {
            const Recorded several = Walk(listing, "/", limits, {}, at);
            EXPECT_EQ(several.result, "stopped");
            EXPECT_EQ(several.lines, alone.lines);
        }
    }
}

namespace {

// Counts the folders open at once, the files listed but not yet handed to the sink, and the
// threads that listed or opened folders.
class CountingListing : public FolderListing {
public:
    explicit CountingListing(FolderListing& inner) : inner_(inner) {}
    std::atomic<int> open{0}, mostOpen{0};
    std::atomic<long> listed{0};

    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) override {
        auto f = inner_.OpenRoot(root);
        if (!f) return f.status();
        return std::unique_ptr<Folder>(new Counted(*this, std::move(*f)));
    }
    std::uint64_t WaitsOfThisThread() const override { return inner_.WaitsOfThisThread(); }

    std::size_t threadsThatRead() {
        std::lock_guard lock(mutex_);
        return threads_.size();
    }

private:
    class Counted : public Folder {
    public:
        Counted(CountingListing& c, std::unique_ptr<Folder> inner) : c_(c), inner_(std::move(inner)) {
            const int now = ++c_.open;
            int most = c_.mostOpen;
            while (now > most && !c_.mostOpen.compare_exchange_weak(most, now)) {}
        }
        ~Counted() override { --c_.open; }
        std::unique_ptr<ListingPart> NextPart() override {
            c_.noteThread();
            std::unique_ptr<ListingPart> part = inner_->NextPart();
            if (part) c_.listed += static_cast<long>(part->LookUps());  // the files of the fake's parts
            return part;
        }
        const std::string& BrokenOff() const override { return inner_->BrokenOff(); }
        Result<OpenedFolder> OpenSub(std::string_view name) override {
            c_.noteThread();
            auto r = inner_->OpenSub(name);
            if (r && r->folder) r->folder.reset(new Counted(c_, std::move(r->folder)));
            return r;
        }

    private:
        CountingListing& c_;
        std::unique_ptr<Folder> inner_;
    };
    void noteThread() {
        std::lock_guard lock(mutex_);
        threads_.insert(std::this_thread::get_id());
    }
    FolderListing& inner_;
    std::mutex mutex_;
    std::set<std::thread::id> threads_;
};

class AheadSink : public RecordingSink {
public:
    explicit AheadSink(const CountingListing& c) : c_(c) {}
    long files = 0, mostAhead = 0;
    bool AddFile(const FileFacts&) override {
        mostAhead = std::max(mostAhead, c_.listed - ++files);
        // A slow database: the readers would run far ahead if nothing held them back.
        if (files % 1000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

private:
    const CountingListing& c_;
};

}  // namespace

// Fifty thousand files in one folder, and then thousands of folders of one file each: neither
// the files listed ahead nor the folders open ahead grow with the tree.
TEST(ReadAhead, WhatIsHeldAheadIsBoundedWhateverTheShape) {
    FakeFolderListing fake;
    FakeNode& wide = fake.root.folder("wide");
    for (int i = 0; i < 50000; ++i) wide.file("file-" + std::to_string(i));
    FakeNode& many = fake.root.folder("many");
    for (int i = 0; i < 3000; ++i) many.folder("m" + std::to_string(i)).file("one");

    CountingListing listing(fake);
    AheadSink sink(listing);
    const ReadAheadLimits limits{4, 8, 64 * 1024};
    FolderWalker walker(sink, {}, {}, nullptr, limits);
    Result<WalkEnd> end = walker.ScanFolder(listing, "/", "C:");
    ASSERT_TRUE(end && *end == WalkEnd::Completed);
    EXPECT_EQ(sink.files, 53000);
    // The limit, and a piece of 64 KiB per reader and for the walk beyond it; a file costs
    // more than 32 bytes held.
    EXPECT_LT(sink.mostAhead, static_cast<long>((limits.bytes + 6 * 64 * 1024) / 32));
    // The walk's path (root, many, one below) and the folders opened ahead.
    EXPECT_LE(listing.mostOpen, 3 + static_cast<int>(limits.folders));
}

// With the tree in memory more readers only share the processors: the spares sleep, and what is
// handed over is the same as when every reader works.
TEST(ReadAhead, SparesSleepWhileNothingKeepsTheReadersWaiting) {
    FakeFolderListing fake;
    for (int i = 0; i < 300; ++i) {
        FakeNode& f = fake.root.folder("f" + std::to_string(i));
        for (int j = 0; j < 20; ++j) f.file("g" + std::to_string(j));
        Chain(f, 2);
    }
    const ReadAheadLimits limits{8, 64, 64 * 1024, 2};
    fake.diskWaits = true;
    const Recorded busy = Walk(fake, "/", limits);
    ASSERT_EQ(busy.result, "");

    fake.diskWaits = false;
    CountingListing listing(fake);
    const Recorded quiet = Walk(listing, "/", limits);
    EXPECT_TRUE(quiet.lines == busy.lines);
    EXPECT_LE(listing.threadsThatRead(), 3u);  // the walk and the two readers always awake
}

namespace {

// Removes chosen folders from the disk just before the walk opens them, as if another program
// deleted them after their parent was listed.
class VanishingListing : public FolderListing {
public:
    VanishingListing(FolderListing& inner, std::filesystem::path root, std::set<std::string> vanish)
        : inner_(inner), root_(std::move(root)), vanish_(std::move(vanish)) {}
    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) override {
        auto f = inner_.OpenRoot(root);
        if (!f) return f.status();
        return std::unique_ptr<Folder>(new Hooked(*this, "", std::move(*f)));
    }
    std::uint64_t WaitsOfThisThread() const override { return inner_.WaitsOfThisThread(); }

private:
    class Hooked : public Folder {
    public:
        Hooked(VanishingListing& l, std::string real, std::unique_ptr<Folder> inner)
            : l_(l), real_(std::move(real)), inner_(std::move(inner)) {}
        std::unique_ptr<ListingPart> NextPart() override { return inner_->NextPart(); }
        const std::string& BrokenOff() const override { return inner_->BrokenOff(); }
        Result<OpenedFolder> OpenSub(std::string_view name) override {
            const std::string real = real_.empty() ? std::string(name) : real_ + "/" + std::string(name);
            if (l_.vanish_.count(real)) std::filesystem::remove_all(l_.root_ / real);
            auto r = inner_->OpenSub(name);
            if (r && r->folder) r->folder.reset(new Hooked(l_, real, std::move(r->folder)));
            return r;
        }

    private:
        VanishingListing& l_;
        std::string real_;
        std::unique_ptr<Folder> inner_;
    };
    FolderListing& inner_;
    std::filesystem::path root_;
    std::set<std::string> vanish_;
};

void BuildRealTree(const TempDir& dir) {
    for (int i = 0; i < 1500; ++i) dir.write("wide/file-with-a-longish-name-" + std::to_string(i), "x");
    dir.write("wide/sub/inner", "xy");
    std::string deep = "deep";
    for (int i = 0; i < 40; ++i) {
        dir.write(deep + "/f", "x");
        dir.write(deep + "/side/s", "x");
        deep += "/d";
    }
    dir.write(deep + "/bottom", "x");
    dir.write("gone/g", "x");
    dir.write("deep/d/d/d/side/lost", "x");
    dir.write("Top", "x");
}

}  // namespace

// Real folders through the Linux listing, with folders held whole below a few levels and
// folders vanishing between their parent's listing and their opening.
TEST(ReadAhead, RealTreeWithDeepChainsWideFoldersAndVanishingOnes) {
    const std::set<std::string> vanish = {"gone", "deep/d/d/d/side"};
    for (int held : {64, 3}) {
        SCOPED_TRACE("held " + std::to_string(held));
        std::vector<std::string> alone;
        for (const ReadAheadLimits& limits : {kAlone, kSeveral[0], kSeveral[1], kSeveral[2]}) {
            TempDir dir;
            BuildRealTree(dir);
            LinuxFolderListing linux(held);
            VanishingListing listing(linux, dir.path(), vanish);
            const Recorded r = Walk(listing, dir.path(), limits);
            ASSERT_EQ(r.result, "");
            if (limits.readers == 0) {
                alone = r.lines;
                EXPECT_TRUE(std::count(alone.begin(), alone.end(), "unread C:\\GONE\\ No such file or directory"));
                EXPECT_TRUE(std::count(alone.begin(), alone.end(),
                                       "unread C:\\DEEP\\D\\D\\D\\SIDE\\ No such file or directory"));
                EXPECT_GT(alone.size(), 1500u);
            } else {
                EXPECT_TRUE(r.lines == alone) << "readers " << limits.readers;
            }
        }
    }
}
