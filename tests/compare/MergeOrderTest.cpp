#include <gtest/gtest.h>

#include "tests/compare/CompareHarness.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Each entry is one name as the older and the newer SnapShot spell it; nullptr where it is absent.
// Between 'Z' and 'a' lie "[", "^", "_" and "`": NOCASE folds letters to lower case, so these sort
// before letters, while an upper-case fold or plain byte order would put them after. A merge that
// walks the lists in any other order than the statements return them loses matches here.
struct Name {
    const char* older;
    const char* newer;
};
const Name kNames[] = {
    {"ABC", "abc"},
    {"A_B", nullptr},
    {nullptr, "A[B"},
    {"A^B", "A^B"},
    {"A`B", nullptr},
    {nullptr, "AZB"},
    {"AB", "Ab"},
    {"_X", "_x"},
    {"O'NEIL", "O'NEIL"},
    {"JOHN'S", nullptr},
    {"100%", "100%"},
    {nullptr, "50%_OFF"},
    {"\xff\xfe", "\xff\xfe"},        // not UTF-8
    {"\xc3\xa9T\xc3\xa9", nullptr},  // é and É are different names: only ASCII folds
    {nullptr, "\xc3\x89T\xc3\x89"},
    {"Z", "z"},
    {"[", nullptr},
    {nullptr, "{"},
    {"~", "~"},
    {"A B", nullptr},
    {"A", "a"},
    {"a_", "A_"},
    {nullptr, "A-"},
};

}  // namespace

TEST(MergeOrder, TrickyNamesMatchAsTheStatementsOrderThem) {
    std::vector<FileRow> older, newer;
    std::set<std::string> news, deleted;
    std::set<Modified> modified;
    // Every name once as a file of a folder both hold, and once as a folder of its own.
    for (const Name& n : kNames) {
        if (n.older) older.push_back({"C:\\MIX\\", n.older, "1"});
        if (n.newer) newer.push_back({"C:\\MIX\\", n.newer, "2"});
        const std::string olderFolder = n.older ? std::string("C:\\") + n.older + "\\" : "";
        const std::string newerFolder = n.newer ? std::string("C:\\") + n.newer + "\\" : "";
        if (n.older) older.push_back({olderFolder, "F", "1"});
        if (n.newer) newer.push_back({newerFolder, "F", "2"});
        if (n.older && n.newer) {
            modified.insert({std::string("C:\\MIX\\") + n.older, "Size changed from 1 byte to 2 bytes"});
            modified.insert({olderFolder + "F", "Size changed from 1 byte to 2 bytes"});
        } else if (n.older) {
            deleted.insert({std::string("C:\\MIX\\") + n.older});
            deleted.insert(olderFolder + "F");
        } else {
            news.insert({std::string("C:\\MIX\\") + n.newer});
            news.insert(newerFolder + "F");
        }
    }
    for (bool olderFirst : {true, false}) {
        CompareHarness h;
        h.Write(kOlder, older);
        h.Write(kNewer, newer);
        ASSERT_EQ((olderFirst ? h.Run(kOlder, kNewer) : h.Run(kNewer, kOlder)).kind, CompareOutcome::Completed);
        EXPECT_EQ(h.report().newFiles, news);
        EXPECT_EQ(h.report().deletedFiles, deleted);
        EXPECT_EQ(std::set<Modified>(h.report().modified.begin(), h.report().modified.end()), modified);
        EXPECT_EQ(h.report().modified.size(), modified.size());
        EXPECT_EQ(h.progress.total, h.progress.totalMaximum);
    }
}
