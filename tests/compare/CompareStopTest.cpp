#include <gtest/gtest.h>

#include "tests/compare/CompareHarness.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// 250 small folders, then one whose 1,200 files all differ: yields come after each SnapShot's feed
// starts (calls 1 and 2), every 100 folder steps (3 and 4), then every 500 file steps in the big folder.
void writeLargePair(CompareHarness& h) {
    std::vector<FileRow> older, newer;
    for (int i = 0; i < 250; ++i) {
        const std::string folder = "C:\\A" + std::to_string(1000 + i) + "\\";
        older.push_back({folder, "F"});
        newer.push_back({folder, "F"});
    }
    for (int i = 0; i < 1200; ++i) {
        older.push_back({"C:\\BIG\\", "OLD" + std::to_string(i)});
        newer.push_back({"C:\\BIG\\", "NEW" + std::to_string(i)});
    }
    h.Write(kOlder, older);
    h.Write(kNewer, newer);
}

}  // namespace

TEST(CompareStop, StopsAtTheNextTestOfTheFlagAndShowsNothing) {
    for (int stopAt : {1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE("stop at yield " + std::to_string(stopAt));
        CompareHarness h;
        writeLargePair(h);
        h.stopAtYield = stopAt;
        const CompareOutcome outcome = h.Run();
        EXPECT_EQ(outcome.kind, CompareOutcome::Stopped);
        EXPECT_EQ(h.yields, stopAt) << "work went on after the stop";
        EXPECT_EQ(h.reports.discards, 1);
        EXPECT_EQ(h.report().getDataCalls, 0);
        EXPECT_FALSE(h.report().shown);
        EXPECT_LT(h.progress.total, 251 * 2);
        EXPECT_EQ(outcome.code, StatusCode::Stopped);
        // A stopped comparison removes its own result file.
        EXPECT_FALSE(std::filesystem::exists(h.store.ResultPath('C')));
    }
}

// In the newer tail the count of 500 rows runs on from folder to folder; in the older tail it
// starts again for every folder. Three tail folders of 200 files: one yield in the newer tail only.
TEST(CompareStop, NewerTailCountsRowsAcrossFolders) {
    for (bool tailIsNewer : {true, false}) {
        SCOPED_TRACE(tailIsNewer ? "newer tail" : "older tail");
        std::vector<FileRow> shorter = {{"C:\\A\\", "F"}}, longer = shorter;
        for (const char* folder : {"C:\\T1\\", "C:\\T2\\", "C:\\T3\\"})
            for (int i = 0; i < 200; ++i) longer.push_back({folder, "F" + std::to_string(i)});
        CompareHarness h;
        h.Write(kOlder, tailIsNewer ? shorter : longer);
        h.Write(kNewer, tailIsNewer ? longer : shorter);
        h.stopAtYield = 3;
        const CompareOutcome outcome = h.Run();
        if (tailIsNewer) {
            EXPECT_EQ(outcome.kind, CompareOutcome::Stopped);
        } else {
            // The third yield is the one before the report loads, which no longer tests the flag.
            EXPECT_EQ(outcome.kind, CompareOutcome::Completed);
            EXPECT_EQ(h.report().deletedFiles.size(), 600u);
        }
        EXPECT_EQ(h.yields, 3);
    }
}
