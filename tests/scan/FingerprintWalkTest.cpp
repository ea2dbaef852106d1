// Fingerprints in the walk, over the listing's test double: which files are hashed, what is told of
// a file that can't be read, and a stop in the middle of a long file.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RecordingSink.h"
#include "platform/testing/FakeFolderListing.h"

using namespace quorin;
using namespace quorin::test;

namespace {

FakeNode& withContent(FakeNode& folder, const char* name, std::string content, std::uint32_t mode = 0100644) {
    folder.file(name, content.size());
    FakeNode& f = folder.children.back();
    f.content = std::move(content);
    f.mode = mode;
    return f;
}

Recorded Walk(FakeFolderListing& listing, const ScanFingerprint& fingerprint, int readers,
              const WorkContext& work = {}) {
    RecordingSink sink;
    ReadAheadLimits limits;
    limits.readers = readers;
    FolderWalker walker(sink, {}, work, nullptr, limits, fingerprint);
    Result<WalkEnd> end = walker.ScanFolder(listing, "/", "C:");
    return RecordedWalk(end, sink);
}

}  // namespace

// Regular files at and below a listed folder get a fingerprint, in the same order and with the same
// outcome whether the readers or the walk itself hash them; links, FIFOs and devices are never
// opened, and a file that can't be read is handed over with the reason.
TEST(FingerprintWalk, RegularFilesUnderTheListAreHashed) {
    FakeFolderListing listing;
    withContent(listing.root, "outside", "x");
    FakeNode& etc = listing.root.folder("etc");
    withContent(etc, "a.conf", "alpha");
    withContent(etc, "secret", "key").contentFails = "Permission denied";
    withContent(etc, "pipe", "", 010644);
    withContent(etc, "disk", "", 060660);
    FakeNode& link = withContent(etc, "link", "", 0120777);
    link.target = "a.conf";
    FakeNode& many = etc.folder("many");
    for (int i = 0; i < 120; ++i) withContent(many, ("f" + std::to_string(i)).c_str(), "n");
    withContent(listing.root.folder("etcetera"), "b", "y");

    ScanFingerprint fingerprint;
    fingerprint.folders = {"C:\\ETC\\", "C:\\etc\\lower\\", "D:\\ETC\\"};
    const std::vector<std::string> expectedHead = {
        "fingerprinted C:\\ETC\\",
        "folder C:\\ = ",
        "file C:\\OUTSIDE outside 100644 0:0",
        "folder C:\\ETC\\ = etc",
        "file C:\\ETC\\A.CONF a.conf 100644 0:0 sha 32 bytes",
        "file C:\\ETC\\SECRET secret 100644 0:0",
        "unhashed C:\\ETC\\secret Permission denied",
        "file C:\\ETC\\PIPE pipe 10644 0:0",
        "file C:\\ETC\\DISK disk 60660 0:0",
        "file C:\\ETC\\LINK link 120777 0:0",
        "folder C:\\ETC\\MANY\\ = etc/many",
        "file C:\\ETC\\MANY\\F0 f0 100644 0:0 sha 32 bytes",
    };
    for (const int readers : {0, 1, 4}) {
        SCOPED_TRACE(readers);
        const Recorded r = Walk(listing, fingerprint, readers);
        ASSERT_EQ(r.result, "");
        ASSERT_GT(r.lines.size(), expectedHead.size() + 119) << ::testing::PrintToString(r.lines);
        EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + std::ptrdiff_t(expectedHead.size())),
                  expectedHead);
        EXPECT_EQ(r.lines[expectedHead.size() + 118], "file C:\\ETC\\MANY\\F119 f119 100644 0:0 sha 32 bytes");
        EXPECT_EQ(r.lines.back(), "file C:\\ETCETERA\\B b 100644 0:0");
    }
}

namespace {

// A file that never ends, each read a little slow: only a stop ends its hashing.
class EndlessFolder : public FakeFolderListing {
public:
    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) override {
        auto opened = FakeFolderListing::OpenRoot(root);
        if (!opened) return opened;
        return std::unique_ptr<Folder>(new Wrapped(std::move(*opened)));
    }

private:
    class Endless : public FileContent {
    public:
        Result<std::size_t> Read(char* buffer, std::size_t size) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::fill_n(buffer, size, 'z');
            return size;
        }
    };
    class Wrapped : public Folder {
    public:
        explicit Wrapped(std::unique_ptr<Folder> inner) : inner_(std::move(inner)) {}
        std::unique_ptr<ListingPart> NextPart() override { return inner_->NextPart(); }
        const std::string& BrokenOff() const override { return inner_->BrokenOff(); }
        Result<OpenedFolder> OpenSub(std::string_view name) override { return inner_->OpenSub(name); }
        Result<std::unique_ptr<FileContent>> OpenContent(std::string_view) override {
            return std::unique_ptr<FileContent>(new Endless);
        }

    private:
        std::unique_ptr<Folder> inner_;
    };
};

}  // namespace

// A stop asked while a file is being hashed ends the walk at once, whoever hashes it: the walk
// keeps yielding while it waits.
TEST(FingerprintWalk, AStopEndsTheWalkInsideALongFile) {
    for (const int readers : {0, 2}) {
        SCOPED_TRACE(readers);
        EndlessFolder listing;
        withContent(listing.root, "huge", "");
        ScanFingerprint fingerprint;
        fingerprint.folders = {"C:\\"};
        bool stop = false;
        int yields = 0;
        WorkContext work;
        work.stopFlag = &stop;
        work.yield = [&] { stop = ++yields == 3; };
        const Recorded r = Walk(listing, fingerprint, readers, work);
        EXPECT_EQ(r.result, "stopped");
        EXPECT_EQ(yields, 3);
        EXPECT_EQ(r.lines, (std::vector<std::string>{"fingerprinted C:\\", "folder C:\\ = "}));
    }
}
