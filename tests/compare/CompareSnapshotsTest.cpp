/*
 * Runs CompareSnapshots end to end on two SnapShots of drive C written by the harness, and reads
 * the result back from the fake report: new and deleted paths as sets, modifications as an ordered
 * list, plus the progress counts. The tests cover which SnapShot counts as older, the SizeChanges
 * and DateChanges switches, excluded locations under ExTrack, empty SnapShots and folders of many
 * thousands of files. Across them, the progress maximum is the number of folders in the older
 * SnapShot plus those in the newer, excluded ones included: 4 + 4 = 8, 8 + 8 = 16, 60 + 60 = 120.
 */
#include <gtest/gtest.h>

#include "tests/compare/CompareHarness.h"

using namespace quorin;
using namespace quorin::test;

namespace {

using Paths = std::set<std::string>;

// Rows are out of order within a folder. The last folder is written Mixed with file f1 where the
// newer has MIXED and F1, and the expected report shows folder and file names matching without
// regard to case.
const std::vector<FileRow> kOlderRows = {
    {"C:\\", "KEEP.TXT"},
    {"C:\\", "GONE.TXT"},
    {"C:\\", "SIZE.TXT", "10"},
    {"C:\\", "DATE.TXT", "1", "01/01/2026 10:00:00"},
    {"C:\\", "BOTH.TXT", "5", "01/01/2026 10:00:00"},
    {"C:\\OLDONLY\\", "B"},
    {"C:\\OLDONLY\\", "A"},
    {"C:\\SAME\\", "X"},
    {"C:\\Mixed\\", "f1", "1"},
};
const std::vector<FileRow> kNewerRows = {
    {"C:\\", "NEW.TXT"},
    {"C:\\", "KEEP.TXT"},
    {"C:\\", "SIZE.TXT", "20"},
    {"C:\\", "DATE.TXT", "1", "02/03/2026 11:12:13"},
    {"C:\\", "BOTH.TXT", "6", "02/03/2026 11:12:13"},
    {"C:\\NEWONLY\\", "N2"},
    {"C:\\NEWONLY\\", "N1"},
    {"C:\\SAME\\", "X"},
    {"C:\\MIXED\\", "F1", "2"},
    {"C:\\MIXED\\", "F2"},
};

}  // namespace

// Every kind of difference at once, chosen in both orders: the engine finds the older by date.
TEST(CompareSnapshots, FindsNewDeletedAndModifiedFilesWhicheverOrderIsChosen) {
    for (bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older chosen first" : "newer chosen first");
        CompareHarness h;
        h.Write(kOlder, kOlderRows);
        h.Write(kNewer, kNewerRows);
        // The same two SnapShots chosen in either order must give the same report.
        const CompareOutcome outcome = olderFirst ? h.Run(kOlder, kNewer) : h.Run(kNewer, kOlder);
        ASSERT_EQ(outcome.kind, CompareOutcome::Completed) << outcome.message;

        FakeReport& report = h.report();
        EXPECT_EQ(report.changes, std::string("Changes since ") + kOlder + " to " + kNewer);
        EXPECT_EQ(report.drive, "C:");
        EXPECT_EQ(report.getDataCalls, 1);
        EXPECT_TRUE(report.shown);
        EXPECT_EQ(h.reports.discards, 0);
        // Rows of a folder both hold carry the older SnapShot's folder text and file name.
        EXPECT_EQ(report.newFiles, (Paths{"C:\\NEW.TXT", "C:\\NEWONLY\\N1", "C:\\NEWONLY\\N2", "C:\\Mixed\\F2"}));
        EXPECT_EQ(report.deletedFiles, (Paths{"C:\\GONE.TXT", "C:\\OLDONLY\\A", "C:\\OLDONLY\\B"}));
        // Listed folder by folder, the root before C:\Mixed\, and by name within a folder; a file
        // with both changes gives the size line first.
        EXPECT_EQ(report.modified,
                  (std::vector<Modified>{
                      {"C:\\BOTH.TXT", "Size changed from 5 bytes to 6 bytes"},
                      {"C:\\BOTH.TXT", "File last modified changed from 01/01/2026 10:00:00 to 02/03/2026 11:12:13"},
                      {"C:\\DATE.TXT", "File last modified changed from 01/01/2026 10:00:00 to 02/03/2026 11:12:13"},
                      {"C:\\SIZE.TXT", "Size changed from 10 bytes to 20 bytes"},
                      {"C:\\Mixed\\f1", "Size changed from 1 byte to 2 bytes"},
                  }));
        EXPECT_EQ(report.modifiedFiles, 4) << "BOTH.TXT is one file with two changes";

        // 8: four folders in each SnapShot.
        EXPECT_EQ(h.progress.totalMaximum, 8);
        EXPECT_EQ(h.progress.total, h.progress.totalMaximum);
        EXPECT_EQ(h.progress.files, h.progress.filesMaximum);
        EXPECT_EQ(h.progress.texts, std::vector<std::string>{"Loading report... Please wait..."});
        EXPECT_TRUE(h.resultFileExists()) << "the report reads it while it is shown";
    }
}

TEST(CompareSnapshots, OlderIsFoundByTheDateInTheName) {
    struct Case {
        const char* first;
        const char* second;
        const char* older;
        const char* newer;
    };
    const Case cases[] = {
        {"05/03/2026 10:00:00", "05/03/2026 10:00:00", "05/03/2026 10:00:00", "05/03/2026 10:00:00"},
        // Day first: 05/03 is March, 03/05 is May.
        {"03/05/2026 10:00:00", "05/03/2026 10:00:00", "05/03/2026 10:00:00", "03/05/2026 10:00:00"},
        {"06/03/2026", "05/03/2026 23:59:59", "05/03/2026 23:59:59", "06/03/2026"},
        // A name that is not a date-time sorts before every dated one, as in the SnapShot list.
        {"05/03/2026 10:00:00", "OLD COPY", "OLD COPY", "05/03/2026 10:00:00"},
        {"OLD COPY", "05/03/2026 10:00:00", "OLD COPY", "05/03/2026 10:00:00"},
        {"ZETA", "ALPHA", "ZETA", "ALPHA"},
    };
    for (const Case& c : cases) {
        CompareHarness h;
        // The older gets a file GONE and the newer a file NEW; when both names are the same, one
        // file is written and compared with itself.
        h.Write(c.older, {{"C:\\", "GONE"}});
        if (std::string(c.older) != c.newer) h.Write(c.newer, {{"C:\\", "NEW"}});
        ASSERT_EQ(h.Run(c.first, c.second).kind, CompareOutcome::Completed) << c.first << " / " << c.second;
        EXPECT_EQ(h.report().changes, std::string("Changes since ") + c.older + " to " + c.newer);
        if (std::string(c.older) != c.newer) {
            // NEW shows as new only if the engine took c.newer as the newer SnapShot.
            EXPECT_EQ(h.report().newFiles, (Paths{"C:\\NEW"})) << c.first;
        }
    }
}

// A missing value, "1", "2", "-1" and text that is no number all leave a switch on; only "0" and
// "00" turn it off.
TEST(CompareSnapshots, TraceSwitchesChooseTheModifications) {
    struct Case {
        const char* sizeChanges;  // nullptr: not stored
        const char* dateChanges;
        bool size, date;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, true},
        {"1", "1", true, true},
        {"0", "1", false, true},
        {"1", "0", true, false},
        {"0", "0", false, false},
        {"2", "00", true, false},
        {"not a number", "-1", true, true},
    };
    const std::string sizeRow = "Size changed from 1 byte to 2 bytes";
    const std::string dateRow = "File last modified changed from 01/01/2026 10:00:00 to 01/01/2026 10:00:01";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sizeChanges ? c.sizeChanges : "-") + " / " + (c.dateChanges ? c.dateChanges : "-"));
        CompareHarness h;
        if (c.sizeChanges) h.settings.WriteSetting("Settings", "SizeChanges", c.sizeChanges);
        if (c.dateChanges) h.settings.WriteSetting("Settings", "DateChanges", c.dateChanges);
        // F changes both size and date, so each switch shows on its own in the modified list; NEW
        // and GONE show that the switches leave new and deleted files alone.
        h.Write(kOlder, {{"C:\\", "F", "1", "01/01/2026 10:00:00"}, {"C:\\", "GONE"}});
        h.Write(kNewer, {{"C:\\", "F", "2", "01/01/2026 10:00:01"}, {"C:\\", "NEW"}});
        ASSERT_EQ(h.Run().kind, CompareOutcome::Completed);
        std::vector<Modified> expected;
        if (c.size) expected.emplace_back("C:\\F", sizeRow);
        if (c.date) expected.emplace_back("C:\\F", dateRow);
        EXPECT_EQ(h.report().modified, expected);
        EXPECT_EQ(h.report().newFiles, (Paths{"C:\\NEW"}));
        EXPECT_EQ(h.report().deletedFiles, (Paths{"C:\\GONE"}));
    }
}

// Folders both SnapShots hold each gain NEW, lose OLD and change CHG; some folders are held by one
// SnapShot only, among them the last folders of the older list.
TEST(CompareSnapshots, ExcludedLocationsAreNeitherComparedNorCopied) {
    const std::vector<std::string> common = {"C:\\A\\",   "C:\\TEMP2\\",    "C:\\TEMP\\", "C:\\TEMP\\X\\",
                                             "C:\\WIN\\", "C:\\WIN\\SYS\\", "C:\\ZZ\\"};
    std::vector<FileRow> older, newer;
    for (const auto& folder : common) {
        // In every common folder KEEP stays, OLD goes, NEW comes and CHG grows from 1 to 2 bytes.
        older.insert(older.end(), {{folder, "KEEP"}, {folder, "OLD"}, {folder, "CHG", "1"}});
        newer.insert(newer.end(), {{folder, "KEEP"}, {folder, "NEW"}, {folder, "CHG", "2"}});
    }
    newer.push_back({"C:\\TEMP\\ONLYNEW\\", "N"});
    older.push_back({"C:\\ZZ\\OLDONLY\\", "O"});

    struct Case {
        const char* exTrack;  // nullptr: not stored, which means "1"
        std::vector<std::string> locations;
        std::set<std::string> excludedFolders;
    };
    const Case cases[] = {
        {"1", {"C:\\TEMP\\"}, {"C:\\TEMP\\", "C:\\TEMP\\X\\", "C:\\TEMP\\ONLYNEW\\"}},
        {nullptr, {"C:\\TEMP\\"}, {"C:\\TEMP\\", "C:\\TEMP\\X\\", "C:\\TEMP\\ONLYNEW\\"}},
        {"0", {"C:\\TEMP\\"}, {}},
        {"1 ", {"C:\\TEMP\\"}, {}},
        {"1", {"c:\\temp\\"}, {}},  // the test is exact, case included
        {"1", {"C:\\TEMP"}, {"C:\\TEMP\\", "C:\\TEMP\\X\\", "C:\\TEMP\\ONLYNEW\\", "C:\\TEMP2\\"}},
        // Several locations whose folders follow one another, listed out of order, up to the end.
        {"1",
         {"C:\\ZZ\\", "C:\\WIN\\", "C:\\TEMP2\\", "C:\\TEMP\\"},
         {"C:\\TEMP\\", "C:\\TEMP\\X\\", "C:\\TEMP\\ONLYNEW\\", "C:\\TEMP2\\", "C:\\WIN\\", "C:\\WIN\\SYS\\",
          "C:\\ZZ\\", "C:\\ZZ\\OLDONLY\\"}},
        {"1",
         {"C:\\"},
         {"C:\\A\\", "C:\\TEMP\\", "C:\\TEMP\\X\\", "C:\\TEMP\\ONLYNEW\\", "C:\\TEMP2\\", "C:\\WIN\\", "C:\\WIN\\SYS\\",
          "C:\\ZZ\\", "C:\\ZZ\\OLDONLY\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ExTrack ") + (c.exTrack ? c.exTrack : "-") + ", first " + c.locations.front());
        CompareHarness h;
        h.Write(kOlder, older);
        h.Write(kNewer, newer);
        if (c.exTrack) h.settings.WriteSetting("Settings", "ExTrack", c.exTrack);
        int n = 0;
        // Each location is stored under ExcludeT as file1, file2 and so on, in the order listed.
        for (const auto& location : c.locations)
            h.settings.WriteSetting("ExcludeT", "file" + std::to_string(++n), location);
        ASSERT_EQ(h.Run().kind, CompareOutcome::Completed);

        Paths news, deleted;
        std::vector<Modified> modified;
        for (const auto& folder : common) {
            // An excluded folder adds no new, deleted or modified entry.
            if (c.excludedFolders.count(folder)) continue;
            news.insert(folder + "NEW");
            deleted.insert(folder + "OLD");
            modified.emplace_back(folder + "CHG", "Size changed from 1 byte to 2 bytes");
        }
        if (!c.excludedFolders.count("C:\\TEMP\\ONLYNEW\\")) news.insert("C:\\TEMP\\ONLYNEW\\N");
        if (!c.excludedFolders.count("C:\\ZZ\\OLDONLY\\")) deleted.insert("C:\\ZZ\\OLDONLY\\O");
        EXPECT_EQ(h.report().newFiles, news);
        EXPECT_EQ(h.report().deletedFiles, deleted);
        EXPECT_EQ(h.report().modified, modified);
        EXPECT_EQ(h.progress.total, h.progress.totalMaximum);
        // Still 16, 8 folders on each side, whatever is excluded.
        EXPECT_EQ(h.progress.totalMaximum, 16);
    }
}

TEST(CompareSnapshots, SnapShotWithoutRowsComparesNormally) {
    const std::vector<FileRow> rows = {{"C:\\", "A"}, {"C:\\D\\", "B"}, {"C:\\D\\", "C"}};
    for (bool emptyIsOlder : {true, false}) {
        CompareHarness h;
        h.Write(kOlder, emptyIsOlder ? std::vector<FileRow>{} : rows);
        h.Write(kNewer, emptyIsOlder ? rows : std::vector<FileRow>{});
        ASSERT_EQ(h.Run().kind, CompareOutcome::Completed);
        const Paths all = {"C:\\A", "C:\\D\\B", "C:\\D\\C"};
        EXPECT_EQ(h.report().newFiles, emptyIsOlder ? all : Paths{});
        EXPECT_EQ(h.report().deletedFiles, emptyIsOlder ? Paths{} : all);
        EXPECT_EQ(h.progress.totalMaximum, 2);
        EXPECT_EQ(h.progress.total, 2);
        EXPECT_TRUE(h.report().shown);
    }
    CompareHarness bothEmpty;
    bothEmpty.Write(kOlder, {});
    bothEmpty.Write(kNewer, {});
    ASSERT_EQ(bothEmpty.Run().kind, CompareOutcome::Completed);
    // Two empty SnapShots still give a shown report, with a maximum of 0.
    EXPECT_TRUE(bothEmpty.report().shown);
    EXPECT_EQ(bothEmpty.progress.totalMaximum, 0);
}

// Folders larger than what is read ahead, or held whole, still come complete, between folders of
// every size; a large excluded folder is passed over.
TEST(CompareSnapshots, LargeFolders) {
    std::vector<FileRow> older, newer;
    for (int f = 0; f < 60; ++f) {
        const std::string folder = "C:\\D" + std::to_string(100 + f) + "\\";
        // D130 has 40,000 files, D131 has 20,000, the nine folders whose index is a multiple of 7
        // have 3,000, and the other 49 have 5.
        const int files = f == 30 ? 40000 : f == 31 ? 20000 : f % 7 == 0 ? 3000 : 5;
        for (int i = 0; i < files; ++i) {
            const std::string name = "F" + std::to_string(i);
            older.push_back({folder, name, "1"});
            // Only files whose number is a multiple of 1000 change size: 1 in a 5-file folder, 3
            // in a 3,000-file folder and 40 in D130.
            newer.push_back({folder, name, i % 1000 == 0 ? "2" : "1"});
        }
        newer.push_back({folder, "ADDED"});
    }
    CompareHarness h;
    h.Write(kOlder, older);
    h.Write(kNewer, newer);
    // D131, the second largest folder, is excluded, so its 20 size changes and its ADDED file must
    // not appear.
    h.settings.WriteSetting("ExcludeT", "file1", "C:\\D131\\");
    ASSERT_EQ(h.Run().kind, CompareOutcome::Completed);
    // 60 ADDED files, less the one in D131.
    EXPECT_EQ(h.report().newFiles.size(), 59u);
    EXPECT_TRUE(h.report().newFiles.count("C:\\D130\\ADDED"));
    EXPECT_TRUE(h.report().deletedFiles.empty());
    // One change in each small folder, 3 in each 3,000-file folder, 40 in the 40,000-file folder.
    EXPECT_EQ(h.report().modified.size(), 49u + 9u * 3u + 40u);
    // 120: 60 folders in each SnapShot.
    EXPECT_EQ(h.progress.total, 120);
    EXPECT_EQ(h.progress.files, h.progress.filesMaximum);
}
