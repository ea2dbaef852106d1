// The walk's rules over the listing's test double: order, stored texts, exclusions, yields and
// the stop request.
#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "WalkToRows.h"
#include "platform/testing/FakeFolderListing.h"
#include "platform/testing/MemorySettingsStore.h"
#include "store/RealPath.h"

using namespace quorin;
using namespace quorin::test;

// A folder's files come first, in listing order, then its subfolders, each walked whole.
TEST(FolderWalker, DepthFirstFilesBeforeSubfoldersWithStatusAsReceived) {
    FakeFolderListing listing;
    listing.root.file("a.txt", 5, 0);
    FakeNode& x = listing.root.folder("Xx");
    x.file("x1");
    x.folder("y it's").file("y1");
    x.file("x2");
    listing.root.file("b");
    listing.root.folder("empty");

    std::vector<std::string> statuses;
    int yields = 0;
    WorkContext work;
    work.yield = [&] { ++yields; };
    work.status = [&](std::string_view s) {
        if (statuses.empty() || statuses.back() != s) statuses.emplace_back(s);
    };
    ScanCounters counters;
    const auto w = WalkToRows(listing, "/", {}, work, &counters);
    ASSERT_EQ(w.result, "");
    EXPECT_EQ(FullNames(w.rows),
              (std::vector<std::string>{"C:\\A.TXT", "C:\\B", "C:\\XX\\X1", "C:\\XX\\X2", "C:\\XX\\Y IT'S\\Y1"}));
    EXPECT_EQ(w.rows[0].size, "5");
    EXPECT_EQ(statuses, (std::vector<std::string>{"C:\\", "C:\\Xx\\", "C:\\Xx\\y it's\\"}));
    EXPECT_EQ(yields, 3);  // one before each subfolder
    EXPECT_EQ(counters.files, 5u);
    EXPECT_EQ(counters.folders, 4u);
}

// Subfolders are walked in the byte order of their names, each before everything after it, so
// folders come in the order of their real paths compared name by name: "a/x" before "a b" though
// ' ' is below '/', case counts ("A" and "Z" before "a"), and bytes above ASCII come last.
TEST(FolderWalker, FoldersInTheByteOrderOfTheirPaths) {
    FakeFolderListing listing;
    for (const char* name : {"b", "\xc3\x84", "a0", "a", "ab", "a.b", "Z", "a b", "A", "a-b"})
        listing.root.folder(name).file("f");
    listing.root.children[3].folder("x").file("f");
    listing.root.file("root");
    const auto r = WalkAndRecord(listing, "/");
    ASSERT_EQ(r.result, "");
    std::vector<std::string> rels;
    for (const std::string& line : r.lines)
        if (line.starts_with("folder ")) rels.push_back(line.substr(line.find(" = ") + 3));
    EXPECT_EQ(rels,
              (std::vector<std::string>{"", "A", "Z", "a", "a/x", "a b", "a-b", "a.b", "a0", "ab", "b", "\xc3\x84"}));
    for (std::size_t i = 1; i < rels.size(); ++i) EXPECT_LT(CompareRel(rels[i - 1], rels[i]), 0) << rels[i];
}

// The 500-file counter belongs to one folder's call: files of a subfolder don't add to it.
TEST(FolderWalker, YieldsAfterEvery500thFileOfOneFolder) {
    FakeFolderListing listing;
    for (int i = 0; i < 499; ++i) listing.root.file("r" + std::to_string(i));
    FakeNode& f = listing.root.folder("f");
    for (int i = 0; i < 1000; ++i) f.file("f" + std::to_string(i));
    listing.root.file("last");
    ScanCounters counters;
    std::vector<std::uint64_t> recordedAtYield;
    WorkContext work;
    work.yield = [&] { recordedAtYield.push_back(counters.files); };
    const auto w = WalkToRows(listing, "/", {}, work, &counters);
    ASSERT_EQ(w.result, "");
    EXPECT_EQ(w.rows.size(), 1500u);
    // At the root's 500th file, before f, then at f's 500th and 1000th file.
    EXPECT_EQ(recordedAtYield, (std::vector<std::uint64_t>{499, 500, 999, 1499}));
}

TEST(FolderWalker, ExclusionIsAnExactMatchOfTheUpperCasedFolder) {
    struct Case {
        bool active;
        std::vector<std::string> folders;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> all = {"C:\\R", "C:\\WINDOWS2\\W2", "C:\\WINDOWS\\W", "C:\\WINDOWS\\SYSTEM32\\S"};
    const Case cases[] = {
        {true, {"C:\\WINDOWS\\"}, {"C:\\R", "C:\\WINDOWS2\\W2"}},
        {true, {"C:\\TEMP\\", "C:\\WINDOWS\\SYSTEM32\\"}, {"C:\\R", "C:\\WINDOWS2\\W2", "C:\\WINDOWS\\W"}},
        {true, {"C:\\WINDOWS"}, all},     // no trailing "\"
        {true, {"c:\\windows\\"}, all},   // lower case
        {true, {"C:\\"}, {}},             // the whole drive
        {false, {"C:\\WINDOWS\\"}, all},  // switch off
    };
    FakeFolderListing listing;
    listing.root.file("r");
    FakeNode& win = listing.root.folder("Windows");
    win.file("w");
    win.folder("System32").file("s");
    listing.root.folder("WINDOWS2").file("w2");
    for (const Case& c : cases) {
        const auto w = WalkToRows(listing, "/", ScanExclusion{c.active, c.folders});
        EXPECT_EQ(w.result, "");
        EXPECT_EQ(FullNames(w.rows), c.rows) << (c.folders.empty() ? "" : c.folders[0]);
    }
}

TEST(ScanExclusion, ListAppliesOnlyWhenTheSwitchIsExactlyOne) {
    const std::pair<const char*, bool> cases[] = {
        {nullptr, true}, {"1", true}, {"0", false}, {"true", false}, {" 1", false}};
    for (const auto& [value, active] : cases) {
        MemorySettingsStore settings;
        if (value) settings.WriteSetting("Settings", "ExScan", value);
        settings.WriteSetting("ExcludeS", "file1", "C:\\A\\");
        settings.WriteSetting("ExcludeS", "file2", "C:\\B\\");
        const ScanExclusion e = ScanExclusion::Read(settings);
        EXPECT_EQ(e.active, active) << (value ? value : "(missing)");
        EXPECT_EQ(e.folders, (std::vector<std::string>{"C:\\A\\", "C:\\B\\"}));
    }
}

// A stop request takes effect at the next subfolder the walk meets, at any level; when no
// subfolder follows, the walk records the remaining files and completes.
TEST(FolderWalker, StopIsTestedOnlyBeforeEnteringASubfolder) {
    struct Case {
        const char* stopWhenStatus;
        const char* result;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"C:\\A\\", "stopped", {}},     // next subfolder is B, one level down
        {"C:\\A\\B\\", "stopped", {}},  // next subfolder is C, two levels up
        {"C:\\C\\", "", {"C:\\R", "C:\\A\\A1", "C:\\A\\A2", "C:\\A\\B\\B1", "C:\\C\\C1"}},  // none follows
    };
    for (const Case& c : cases) {
        FakeFolderListing listing;
        FakeNode& a = listing.root.folder("A");
        a.file("a1");
        a.folder("B").file("b1");
        a.file("a2");
        listing.root.folder("C").file("c1");
        listing.root.file("r");
        bool stop = false;
        WorkContext work;
        work.stopFlag = &stop;
        work.status = [&](std::string_view s) {
            if (s == c.stopWhenStatus) stop = true;
        };
        const auto w = WalkToRows(listing, "/", {}, work);
        EXPECT_EQ(w.result, c.result) << c.stopWhenStatus;
        if (w.result.empty()) {
            EXPECT_EQ(FullNames(w.rows), c.rows);
        }
    }
}

// A folder that could not be listed, or not to its end, is handed over with its reason and
// counted (what was listed before the break is kept); another mount's mount point is a folder of
// this drive, recorded without what the other drive holds.
TEST(FolderWalker, FoldersThatCouldNotBeReadAreHandedOverWithTheirReason) {
    FakeFolderListing listing;
    listing.root.file("seen");
    FakeNode& locked = listing.root.folder("locked");
    locked.file("hidden");
    locked.unreadable = "Permission denied";
    FakeNode& other = listing.root.folder("other");
    other.file("theirs");
    other.elsewhere = true;
    FakeNode& cut = listing.root.folder("cut");
    cut.file("c1").folder("below").file("b1");
    cut.file("c2");
    cut.breaksAfter = 2;
    cut.breaksWith = "Input/output error";

    // Entries whose look-up failed make their folder unread once, with the first reason; an entry
    // that vanished is only left out.
    FakeNode& shut = listing.root.folder("shut");
    shut.file("ok").file("gone").file("eio").file("denied").folder("sub").file("s1");
    shut.children[1].lookUpFails = "No such file or directory";
    shut.children[2].lookUpFails = "Input/output error";
    shut.children[3].lookUpFails = "Permission denied";
    FakeNode& fading = listing.root.folder("fading");
    fading.file("gone");
    fading.children[0].lookUpFails = "No such file or directory";

    ScanCounters counters;
    const auto r = WalkAndRecord(listing, "/", {}, &counters);
    EXPECT_EQ(r.result, "");
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"folder C:\\ = ", "file C:\\SEEN seen 100644 0:0", "folder C:\\CUT\\ = cut",
                                        "file C:\\CUT\\C1 c1 100644 0:0", "unread C:\\CUT\\ Input/output error",
                                        "folder C:\\CUT\\BELOW\\ = cut/below", "file C:\\CUT\\BELOW\\B1 b1 100644 0:0",
                                        "folder C:\\FADING\\ = fading", "unread C:\\LOCKED\\ Permission denied",
                                        "folder C:\\OTHER\\ = other", "folder C:\\SHUT\\ = shut",
                                        "file C:\\SHUT\\OK ok 100644 0:0", "unread C:\\SHUT\\ Input/output error",
                                        "folder C:\\SHUT\\SUB\\ = shut/sub", "file C:\\SHUT\\SUB\\S1 s1 100644 0:0"}));
    EXPECT_EQ(counters.unread, 3u);
    EXPECT_EQ(counters.folders, 7u);
}

// A folder that can't be opened for want of resources, or a sink that fails at any kind of call,
// ends the walk as failed: the SnapShot would silently lack what follows.
TEST(FolderWalker, FailuresOfTheListingOrTheSinkFailTheWalk) {
    FakeFolderListing listing;
    listing.root.file("f");
    listing.root.folder("locked").unreadable = "Permission denied";
    listing.root.folder("x");
    const ScanExclusion exclusion{true, {"C:\\X\\"}};
    for (const char* kind : {"file", "folder", "unread", "excluded"}) {
        const auto r = WalkAndRecord(listing, "/", exclusion, nullptr, kind);
        EXPECT_EQ(r.result, "failed: the sink failed") << kind;
    }
    EXPECT_EQ(WalkAndRecord(listing, "/", exclusion).result, "");

    listing.root.children[1].failing = true;
    const auto w = WalkAndRecord(listing, "/");
    EXPECT_EQ(w.result.rfind("failed: Can't read folder C:\\locked\\", 0), 0u) << w.result;
}
