// quorin-cli compare as a user runs it: two real scans of a drive rooted at a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "RunCli.h"
#include "platform/Sqlite.h"
#include "platform/linux/IniSettingsStore.h"
#include "store/SnapshotStore.h"

using namespace quorin::test;

namespace {

// Each run gets the store folder and drive D: rooted at folder d placed before its own arguments,
// so tests give only the subcommand; runs that need another drive add their own --drive, or call
// cli.Run directly without these.
struct CompareFixture {
    TempDir dir;
    Cli cli{dir / "config"};
    std::vector<std::string> global() const {
        return {"--data", (dir / "home").string(), "--drive", "D=" + (dir / "d").string()};
    }
    CliRun Run(std::vector<std::string> args) const {
        auto all = global();
        all.insert(all.end(), args.begin(), args.end());
        return const_cast<Cli&>(cli).Run(all);
    }
    // Returns the first line of standard output, the new SnapShot's name; a failed scan is
    // recorded by the EXPECT and the test goes on with whatever text came back.
    std::string Scan() const {
        const auto r = Run({"scan", "D"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }
};

}  // namespace

TEST(CompareCli, ShowsWhatChangedBetweenTwoScans) {
    CompareFixture s;
    s.dir.write("d/keep.txt", "same");
    s.dir.write("d/grow.txt", "1");
    s.dir.write("d/gone/old.txt", "x");
    const std::string first = s.Scan();
    // With only one SnapShot there is nothing to compare, and the refusal ends with status 2.
    const auto one = s.Run({"compare", "D"});
    EXPECT_EQ(one.exitCode, 2);
    EXPECT_NE(one.err.find("Drive D: has fewer than two SnapShots to compare"), std::string::npos) << one.err;
    std::filesystem::remove_all(s.dir / "d" / "gone");
    // The old write time is put back after the rewrite so that only the size differs; a newer time
    // would add a date change to the report.
    const auto grown = std::filesystem::last_write_time(s.dir / "d/grow.txt");
    s.dir.write("d/grow.txt", "12345");
    std::filesystem::last_write_time(s.dir / "d/grow.txt", grown);
    // A folder name with a space checks that paths keep it in every format.
    s.dir.write("d/new dir/fresh.txt", "n");
    const std::string second = s.Scan();
    ASSERT_NE(first, second);

    // The newer name is given first and the letter in lower case with a colon, yet the report runs
    // from first to second: the order of the arguments does not decide which scan is older.
    const auto r = s.Run({"compare", "d:", second, first});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Lines come as new, then deleted, then modified, each path upper-cased in the stored form
    // with backslashes; the counts go to standard error.
    EXPECT_EQ(r.out,
              "+ D:\\NEW DIR\\FRESH.TXT\n- D:\\GONE\\OLD.TXT\n* D:\\GROW.TXT\tSize changed from 1 byte to 5 bytes\n");
    EXPECT_NE(r.err.find("D: 1 new, 1 deleted, 1 modified"), std::string::npos) << r.err;
    // The comparison leaves no tempcomp.tmp in the drive's folder.
    EXPECT_FALSE(std::filesystem::exists(s.dir / "home" / "Data" / "D" / "tempcomp.tmp"));

    // Named by position or keyword, and with no names at all: the previous and the latest.
    for (const std::vector<std::string>& names : {std::vector<std::string>{"1", "-1"}, {"latest", "previous"}, {}}) {
        // Positions 1 and -1, the keywords latest and previous, and no names at all each pick the
        // same two SnapShots, so every run must print exactly the text above.
        std::vector<std::string> args{"compare", "D"};
        args.insert(args.end(), names.begin(), names.end());
        const auto same = s.Run(args);
        EXPECT_EQ(same.exitCode, 0) << same.err;
        EXPECT_EQ(same.out, r.out) << same.err;
    }

    const auto csv = s.Run({"compare", "D", first, second, "--format", "csv"});
    // Beside the stored form, each file's real path on this machine.
    const std::string d = (s.dir / "d").string();
    // CSV lines end in CRLF; a modified row fills field, old and new with the raw values (size, 1,
    // 5) beside the worded change, and the to_path and to_real columns stay empty here.
    EXPECT_EQ(csv.out, "kind,path,change,real,field,old,new,to_path,to_real\r\nnew,D:\\NEW DIR\\FRESH.TXT,," + d +
                           "/new dir/fresh.txt,,,,,\r\ndeleted,D:\\GONE\\OLD.TXT,," + d +
                           "/gone/old.txt,,,,,\r\nmodified,D:\\GROW.TXT,Size changed from 1 byte to 5 bytes," + d +
                           "/grow.txt,size,1,5,,\r\n");
    const std::string real = "+ " + d + "/new dir/fresh.txt\n- " + d + "/gone/old.txt\n* " + d +
                             "/grow.txt\tSize changed from 1 byte to 5 bytes\n";
    // With --paths real each line shows the file's path under folder d, in its real case and with
    // slashes.
    EXPECT_EQ(s.Run({"compare", "D", first, second, "--paths", "real"}).out, real);
    // Real paths are the default; the stored form only where asked for.
    quorin::IniSettingsStore(s.dir / "config" / "Korvela Quorin" / "settings.ini")
        .WriteSetting("Settings", "StoredNames", "0");
    // Once StoredNames is 0, a run with no --paths prints the real paths, while --paths stored
    // still brings back the stored form of the first run.
    EXPECT_EQ(s.Run({"compare", "D", first, second}).out, real);
    EXPECT_EQ(s.Run({"compare", "D", first, second, "--paths", "stored"}).out, r.out);
}

TEST(CompareCli, ExitStatuses) {
    CompareFixture s;
    s.dir.write("d/a.txt", "a");
    const std::string made = s.Scan();
    // A file that is no database is put into the store beside the real SnapShot; asking for the
    // name damaged reaches it as damaged.mdb.
    s.dir.write("home/Data/D/damaged.mdb", "not a database");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    // Refusals of what was asked for (unknown letter, two letters, a missing name or position, an
    // unknown format, a missing second name) end with status 2; the unreadable SnapShot ends with
    // 3; a SnapShot compared with itself ends with 0 and reports zero counts.
    const Case cases[] = {
        {{"compare", "Q", made, made}, 2, "Drive Q is unknown"},
        {{"compare", "DD", made, made}, 2, "Drive DD is unknown"},
        {{"compare", "D", made, "01/01/2020 10:00:00"}, 2, "has no SnapShot \"01/01/2020 10:00:00\""},
        {{"compare", "D", "-1", "-9"}, 2, "has no SnapShot -9"},
        {{"compare", "D", made, "damaged"}, 3, "damaged.mdb"},
        {{"compare", "D", made, made, "--format", "xml"}, 2, "xml"},
        {{"compare", "D", made}, 2, "SECOND"},
        {{"compare", "D", made, made}, 0, "D: 0 new, 0 deleted, 0 modified"},
    };
    for (const Case& c : cases) {
        const auto r = s.Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.err << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // Nothing reaches standard output in any case: the failures print nothing, and a SnapShot
        // compared with itself has no change lines.
        EXPECT_EQ(r.out, "") << c.err;
    }
}

// The command line writes its result to a file of its own: the drive's "tempcomp.tmp", which a
// report window may be showing, is never touched, even when something odd carries its name.
TEST(CompareCli, LeavesTheWindowsResultFileAlone) {
    CompareFixture s;
    s.dir.write("d/a.txt", "a");
    const std::string made = s.Scan();
    // tempcomp.tmp is made a folder holding a file, so any attempt to replace or clear it would
    // show.
    s.dir.write("home/Data/D/tempcomp.tmp/kept.txt", "x");

    const auto r = s.Run({"compare", "D", made, made});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(s.dir / "home/Data/D/tempcomp.tmp/kept.txt"));
    // Apart from that folder no .tmp file may remain, so the run's own result file is gone when it
    // ends.
    for (const auto& e : std::filesystem::directory_iterator(s.dir / "home/Data/D")) {
        if (e.path().filename() != "tempcomp.tmp") {
            EXPECT_NE(e.path().extension(), ".tmp") << e.path();
        }
    }
}

// A SnapShot copied in from another drive's folder is refused by name, never compared as if its
// folders were this drive's.
TEST(CompareCli, ASnapshotOfAnotherDriveIsRefused) {
    CompareFixture s;
    s.dir.write("d/a.txt", "a");
    s.dir.write("e/b.txt", "b");
    const std::string own = s.Scan();
    const auto e = s.Run({"--drive", "E=" + (s.dir / "e").string(), "scan", "E"});
    ASSERT_EQ(e.exitCode, 0) << e.err;
    const quorin::SnapshotStore store(s.dir / "home" / "Data");
    // E's SnapShot is copied into D's folder under a name of its own, so D now lists a SnapShot
    // that was taken of another drive.
    std::filesystem::copy_file(store.SnapshotPath('E', e.out.substr(0, e.out.find('\n'))),
                               store.SnapshotPath('D', "01/01/2020 10:00:00"));

    const auto r = s.Run({"compare", "D", own, "01/01/2020 10:00:00"});
    // The refusal ends with status 3, names the SnapShot and both drives, and prints no change
    // lines.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("01/01/2020 10:00:00"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("on drive E:, not on drive D:"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// A script branches on --exit-code: 5 for changed files only; a folder left out of one scan is no
// change, and every failure keeps its own status.
TEST(CompareCli, ExitCodeTellsWhetherFilesChanged) {
    CompareFixture s;
    s.dir.write("d/a.txt", "a");
    s.dir.write("d/skip/x.txt", "x");
    const std::string first = s.Scan();
    quorin::IniSettingsStore(s.dir / "config" / "Korvela Quorin" / "settings.ini")
        .WriteSetting("ExcludeS", "file1", "D:\\SKIP\\");
    // The second scan leaves skip out and the third adds b.txt, so first to excluded differs only
    // by the folder left out, and excluded to added only by the new file.
    const std::string excluded = s.Scan();
    s.dir.write("d/b.txt", "b");
    const std::string added = s.Scan();

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;  // a part of standard output
    };
    // --exit-code gives 5 only when files changed: first with itself, or first with excluded
    // (whose output lists the folder not compared), stays 0; a run without --exit-code is 0 even
    // with a change; a missing SnapShot keeps status 2. The json case names no SnapShots, so it
    // compares previous and latest, excluded and added, and JSON doubles the path's backslash.
    const Case cases[] = {
        {{"compare", "D", first, first, "--exit-code"}, 0, ""},
        {{"compare", "D", first, excluded, "--exit-code"}, 0, "Folders not compared:"},
        {{"compare", "D", excluded, added, "--exit-code"}, 5, "+ D:\\B.TXT\n"},
        {{"compare", "--exit-code", "D", "--format", "json"}, 5, "\"path\": \"D:\\\\B.TXT\""},
        {{"compare", "D", excluded, added}, 0, "+ D:\\B.TXT\n"},
        {{"compare", "D", added, "01/01/2020 10:00:00", "--exit-code"}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto r = s.Run(c.args);
        // The last argument labels a failing case.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }

    // Each subcommand's own help carries the table, 5 with it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"compare", "--help"}, {"help", "trace"}, {"prune", "--help"}, {"help", "help"}}) {
        // These runs go straight to cli.Run: help needs neither the store nor a drive.
        const auto r = s.cli.Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("Exit status:"), std::string::npos) << r.out;
        // The table's row for status 5 is matched with its exact spacing.
        EXPECT_NE(r.out.find("  5    compare --exit-code"), std::string::npos) << r.out;
    }
}

// Every line stands alone for a log shipper: a change, then the comparison it belongs to, with the
// moments both scans recorded.
TEST(CompareCli, JsonLinesWriteOneWholeObjectPerChange) {
    CompareFixture s;
    s.dir.write("d/grow.txt", "1");
    s.dir.write("d/gone.txt", "x");
    const auto grown = s.dir / "d/grow.txt";
    // The write time before the first scan, put back after the rewrite.
    const auto written = std::filesystem::last_write_time(grown);
    const std::string first = s.Scan();
    s.dir.write("d/grow.txt", "12");
    // Only the size changes, however slow the machine: a new second would add a date change.
    std::filesystem::last_write_time(grown, written);
    std::filesystem::remove(s.dir / "d/gone.txt");
    // Quotes in the file name check the escaping of both path and real.
    s.dir.write("d/new \"q\".txt", "n");
    const std::string second = s.Scan();

    const auto r = s.Run({"compare", "D", first, second, "--format", "jsonl"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The tail every line must carry after its change: the drive, both SnapShot names, and each
    // scan's moment in UTC as an ISO date ending in Z.
    const std::regex compared(", \"drive\": \"D:\", \"older\": \"" + first + "\", \"newer\": \"" + second +
                              "\", \"older_utc\": \"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\", \"newer_utc\": "
                              "\"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\"\\}");
    // The lines' expected beginnings, in the order new, deleted, modified: path is upper-cased
    // with backslashes and quotes escaped, real keeps the file's own case, and modified adds
    // field, old and new.
    const std::string changes[] = {
        "{\"kind\": \"new\", \"path\": \"D:\\\\NEW \\\"Q\\\".TXT\", \"real\": \"" + (s.dir / "d").string() +
            "/new \\\"q\\\".txt\"",
        "{\"kind\": \"deleted\", \"path\": \"D:\\\\GONE.TXT\", \"real\": \"" + (s.dir / "d").string() + "/gone.txt\"",
        "{\"kind\": \"modified\", \"path\": \"D:\\\\GROW.TXT\", \"real\": \"" + (s.dir / "d").string() +
            "/grow.txt\", \"field\": \"size\", \"old\": \"1\", \"new\": \"2\"",
    };
    std::istringstream lines(r.out);
    std::string line;
    for (const std::string& change : changes) {
        ASSERT_TRUE(std::getline(lines, line)) << r.out;
        EXPECT_EQ(line.substr(0, change.size()), change);
        // std::min keeps substr's start within the line, so a line shorter than its expected
        // beginning fails the match instead of throwing.
        EXPECT_TRUE(std::regex_match(line.substr(std::min(change.size(), line.size())), compared)) << line;
    }
    // After the three changes there is no further line.
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

// Two machines' root drives copied to one place: their files are matched below each one's root,
// whatever the letter, and only what differs shows; the older file is found by its moment.
TEST(CompareCli, ComparesTwoSnapshotFilesFromAnywhere) {
    CompareFixture s;
    // Both trees hold etc/same.conf alike and etc/drift.conf with 1 byte against 2, and only e
    // holds extra.conf; they are scanned as D and E and their SnapShots copied out of the store.
    s.dir.write("d/etc/same.conf", "same");
    s.dir.write("d/etc/drift.conf", "a");
    s.dir.write("e/etc/same.conf", "same");
    s.dir.write("e/etc/drift.conf", "bb");
    s.dir.write("e/etc/extra.conf", "x");
    const std::string first = s.Scan();
    const auto e = s.Run({"--drive", "E=" + (s.dir / "e").string(), "scan", "E"});
    ASSERT_EQ(e.exitCode, 0) << e.err;
    const quorin::SnapshotStore store(s.dir / "home" / "Data");
    const std::filesystem::path a = s.dir / "copies" / "server1.mdb";
    const std::filesystem::path b = s.dir / "copies" / "server2.mdb";
    std::filesystem::create_directories(a.parent_path());
    std::filesystem::copy_file(store.SnapshotPath('D', first), a);
    std::filesystem::copy_file(store.SnapshotPath('E', e.out.substr(0, e.out.find('\n'))), b);

    {
        // Recorded earlier: the older whichever way round the files are named.
        quorin::sqlite::Database db(a, quorin::sqlite::OpenMode::ReadWrite);
        // Moving the copy's recorded moment 100 seconds back makes a the older, though it is given
        // second below.
        db.exec("UPDATE Made SET Utc = Utc - 100;");
    }
    // Though b comes first on the command line, a is compared as the older: extra.conf shows as
    // new and nothing as deleted, and the changes make --exit-code give 5.
    const auto r = s.Run({"compare", "--file", b.string(), "--file", a.string(), "--exit-code", "--paths", "stored"});
    EXPECT_EQ(r.exitCode, 5) << r.err;
    // Only the start of the output is fixed: the new file, then drift.conf's size change; the
    // summary counts 2 modified, and the other modified line is left unchecked.
    EXPECT_EQ(r.out.rfind("+ D:\\ETC\\EXTRA.CONF\n* D:\\ETC\\DRIFT.CONF\tSize changed from 1 byte to 2 bytes\n", 0), 0u)
        << r.out;
    EXPECT_EQ(r.out.find("- "), std::string::npos) << r.out;
    // Standard error carries exactly two lines: a note that the roots differ, older root first,
    // then the counts with both file paths, older first. Files are matched below each root, so the
    // same paths under d and e pair up although the letters differ.
    EXPECT_EQ(r.err, "D: to E: the SnapShots were taken of different roots: " + (s.dir / "d").string() + " and " +
                         (s.dir / "e").string() + "\nD: to E: 1 new, 0 deleted, 2 modified, 0 moved (" + a.string() +
                         " to " + b.string() + ")\n");
    // The results go to the store's own folder and are gone afterwards; the files are left as they were.
    EXPECT_TRUE(std::filesystem::is_regular_file(a));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(s.dir / "copies"))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();

    // A file compared with itself ends with 0 and zero counts, and the JSON names the drive it was
    // taken of.
    const auto json = s.Run({"compare", "--file", a.string(), "--file", a.string(), "--format", "json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"drive\": \"D:\""), std::string::npos) << json.out;
    EXPECT_EQ(json.err, "D: 0 new, 0 deleted, 0 modified, 0 moved (" + a.string() + " to " + a.string() + ")\n");

    const std::filesystem::path newer = s.dir / "copies" / "newer.mdb";
    std::filesystem::copy_file(a, newer);
    {
        quorin::sqlite::Database db(newer, quorin::sqlite::OpenMode::ReadWrite);
        // A user_version above what this build reads marks the copy as made by a newer version.
        db.exec("PRAGMA user_version = 3;");
    }
    s.dir.write("copies/damaged.mdb", "not a database");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    // A damaged file on either side and a newer format end with 3; a missing file, a single
    // --file, a letter mixed with --file, or no arguments at all end with 2; no case writes to
    // standard output.
    const Case cases[] = {
        {{"compare", "--file", a.string(), "--file", (s.dir / "copies/damaged.mdb").string()}, 3, "damaged.mdb"},
        {{"compare", "--file", (s.dir / "copies/damaged.mdb").string(), "--file", a.string()}, 3, "damaged.mdb"},
        {{"compare", "--file", a.string(), "--file", newer.string()}, 3, "made by a newer version of Quorin"},
        {{"compare", "--file", a.string(), "--file", (s.dir / "copies/none.mdb").string()}, 2, "none.mdb"},
        {{"compare", "--file", a.string()}, 2, "--file"},
        {{"compare", "D", "--file", a.string(), "--file", b.string()}, 2, "--file"},
        {{"compare"}, 2, "LETTER"},
    };
    for (const Case& c : cases) {
        const auto run = s.Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.err << "\n" << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.err;
    }
}

// The scheduled scan's journal: each new SnapShot's changes since the drive's previous one and a
// summary line, also for the first SnapShot and when nothing changed; JSON lines alone.
TEST(CompareCli, ScanReportTellsWhatChangedSinceThePreviousSnapshot) {
    CompareFixture s;
    s.dir.write("d/a.txt", "a");
    // The first scan's report has no older SnapShot: older is null, every count is 0, and the text
    // repeats the new SnapShot's name, which the backreference ties to the newer field.
    const auto first = s.Run({"scan", "D", "--report"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::regex firstSummary(
        R"re(\{"kind": "summary", "drive": "D:", "older": null, "newer": "([^"]+)", "new": 0, "deleted": 0, )re"
        R"re("modified": 0, "moved": 0, "text": "D: first SnapShot \(\1\)"\}\n)re");
    EXPECT_TRUE(std::regex_match(first.out, firstSummary)) << first.out;

    s.dir.write("d/b.txt", "b");
    const auto second = s.Run({"scan", "D", "--report"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The first line is b.txt's change and the rest is the summary; the count of newline
    // characters makes the report exactly two lines.
    const std::size_t end = second.out.find('\n');
    ASSERT_NE(end, std::string::npos) << second.out;
    EXPECT_EQ(second.out.rfind("{\"kind\": \"new\", \"path\": \"D:\\\\B.TXT\"", 0), 0u) << second.out;
    const std::string summary = second.out.substr(end + 1);
    EXPECT_NE(summary.find("\"kind\": \"summary\", \"drive\": \"D:\""), std::string::npos) << summary;
    EXPECT_NE(summary.find("\"new\": 1, \"deleted\": 0, \"modified\": 0, \"moved\": 0, \"text\": \"D: 1 new, "),
              std::string::npos)
        << summary;
    EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), 2) << second.out;

    // A scan with nothing changed still reports, as a summary line alone with zero counts.
    const auto same = s.Run({"scan", "D", "--report"});
    ASSERT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out.rfind("{\"kind\": \"summary\"", 0), 0u) << same.out;
    EXPECT_NE(same.out.find("\"text\": \"D: 0 new, 0 deleted, 0 modified, 0 moved ("), std::string::npos) << same.out;
}

// One letter scanned at two roots: files pair relative to each root, and each side's real paths
// stay under the root it was taken of.
TEST(CompareCli, SnapshotsOfDifferentRootsPairByTheirOwnRoots) {
    CompareFixture s;
    // One letter X is scanned once rooted at a and once at b, into the same store.
    const std::string a = (s.dir / "a").string(), b = (s.dir / "b").string();
    s.dir.write("a/sub/common.txt", "same");
    s.dir.write("a/only-a.txt", "a");
    s.dir.write("b/sub/common.txt", "same");
    s.dir.write("b/only-b.txt", "b");
    // common.txt gets the same write time in both trees, so it matches on size and date and does
    // not show as modified.
    std::filesystem::last_write_time(s.dir / "b/sub/common.txt",
                                     std::filesystem::last_write_time(s.dir / "a/sub/common.txt"));
    const std::string home = (s.dir / "home").string();
    ASSERT_EQ(s.cli.Run({"--data", home, "--drive", "X=" + a, "scan", "X"}).exitCode, 0);
    ASSERT_EQ(s.cli.Run({"--data", home, "--drive", "X=" + b, "scan", "X"}).exitCode, 0);

    // Every comparison runs with X mapped to b, the root of the newer scan, and compares the
    // drive's previous and latest SnapShots.
    const auto compare = [&](std::vector<std::string> more) {
        std::vector<std::string> args{"--data", home, "--drive", "X=" + b, "compare", "X"};
        args.insert(args.end(), more.begin(), more.end());
        return s.cli.Run(args);
    };
    const auto text = compare({"--paths", "real"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The new file's real path is under b and the deleted one's under a: each side keeps the root
    // it was scanned at, whatever X maps to now.
    const std::string added = "+ " + b + "/only-b.txt\n- " + a + "/only-a.txt\n";
    EXPECT_EQ(text.out.substr(0, added.size()), added);
    EXPECT_EQ(text.out.find("common.txt\n"), std::string::npos) << text.out;  // never new nor deleted
    // The note on differing roots, older root first, goes to standard error in text and CSV alike.
    const std::string told = "X: the SnapShots were taken of different roots: " + a + " and " + b + "\n";
    EXPECT_NE(text.err.find(told), std::string::npos) << text.err;
    EXPECT_NE(compare({"--format", "csv"}).err.find(told), std::string::npos);

    const std::string roots = "\"older_root\": \"" + a + "\", \"newer_root\": \"" + b + "\"";
    const auto json = compare({"--format", "json"});
    EXPECT_NE(json.out.find(roots), std::string::npos) << json.out;
    const auto jsonl = compare({"--format", "jsonl"});
    std::istringstream lines(jsonl.out);
    // Each JSON line carries both roots, so a line read alone still tells which trees were
    // compared.
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(roots), std::string::npos) << line;
    EXPECT_NE(jsonl.out.find("\"real\": \"" + a + "/only-a.txt\""), std::string::npos) << jsonl.out;
}

// A do-not-scan entry for a folder neither scan met is no folder left out: listing it would keep
// an unchanged drive from ever showing no changes.
TEST(CompareCli, OnlyExcludedFoldersThatExistAreNotCompared) {
    CompareFixture s;
    s.dir.write("d/a.txt", "a");
    s.dir.write("d/skip/x.txt", "x");
    quorin::IniSettingsStore settings(s.dir / "config" / "Korvela Quorin" / "settings.ini");
    // LOST+FOUND exists in neither tree, so the entry excludes nothing that either scan met.
    settings.WriteSetting("ExcludeS", "file1", "D:\\LOST+FOUND\\");
    const std::string first = s.Scan();
    const std::string second = s.Scan();
    // Two scans of an unchanged drive with that entry report nothing, and --exit-code gives 0.
    const auto none = s.Run({"compare", "D", first, second, "--exit-code"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "");

    settings.WriteSetting("ExcludeS", "file2", "D:\\SKIP\\");
    const std::string third = s.Scan();
    const auto r = s.Run({"compare", "D", second, third});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Once skip, which does exist, is excluded from the third scan, the report has no change lines
    // and skip/x.txt is not listed as deleted; it ends with a blank line, the heading, and the
    // folder with, after a tab, the SnapShot whose scan excluded it.
    EXPECT_EQ(r.out, "\nFolders not compared:\n  D:\\SKIP\\\texcluded from the scan of " + third + "\n");
}

// `now` compares with the drive as it is: the SnapShot taken for it is gone afterwards, unless kept.
TEST(CompareCli, NowComparesWithTheDriveAsItIs) {
    CompareFixture s;
    s.dir.write("d/a.txt", "a");
    const std::string first = s.Scan();
    // The number of SnapShots of D, one line of list per SnapShot.
    const auto count = [&] {
        const auto r = s.Run({"list", "D"});
        return std::count(r.out.begin(), r.out.end(), '\n');
    };
    // Comparing the latest SnapShot with now finds no change and exits 0, and the list still holds
    // one SnapShot, so the one taken for now is gone.
    const auto unchanged = s.Run({"compare", "D", "latest", "now", "--exit-code"});
    EXPECT_EQ(unchanged.exitCode, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, "");
    EXPECT_EQ(count(), 1);

    s.dir.write("d/b.txt", "b");
    // now is taken as the newer even when given first, so b.txt shows as new, and the run ends
    // with 5.
    const auto changed = s.Run({"compare", "D", "now", first, "--exit-code"});
    EXPECT_EQ(changed.exitCode, 5) << changed.err;
    EXPECT_EQ(changed.out, "+ D:\\B.TXT\n");
    EXPECT_EQ(count(), 1);

    // --keep leaves the SnapShot taken for now in the store and says so on standard error.
    const auto kept = s.Run({"compare", "D", first, "now", "--keep"});
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_NE(kept.err.find("Kept the SnapShot "), std::string::npos) << kept.err;
    EXPECT_EQ(count(), 2);

    // now twice, or now with a name the drive does not have, is refused with 2 and adds no
    // SnapShot.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"compare", "D", "now", "now"}, {"compare", "D", "now", "01/01/2020 10:00:00"}}) {
        const auto refused = s.Run(args);
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_EQ(count(), 2);
    }

    // The drive is read now as the SnapShot read it: a folder fingerprinted for that one run is
    // fingerprinted again, so an edit that kept size and date shows.
    s.dir.write("d/etc/app.conf", "abc");
    // This scan fingerprints the files of etc, its folder given as a real path.
    const auto fingerprinted = s.Run({"scan", "D", "--fingerprint", (s.dir / "d" / "etc").string()});
    ASSERT_EQ(fingerprinted.exitCode, 0) << fingerprinted.err;
    const std::string baseline = fingerprinted.out.substr(0, fingerprinted.out.find('\n'));
    const auto when = std::filesystem::last_write_time(s.dir / "d/etc/app.conf");
    s.dir.write("d/etc/app.conf", "xyz");
    // Same length and the old write time: only the content tells the two versions apart.
    std::filesystem::last_write_time(s.dir / "d/etc/app.conf", when);
    const auto edited = s.Run({"compare", "D", baseline, "now"});
    EXPECT_EQ(edited.exitCode, 0) << edited.err;
    // The change is worded as content with size and date kept, and the run ends with 0 because
    // --exit-code is not given.
    EXPECT_EQ(edited.out, "* D:\\ETC\\APP.CONF\tContent changed, size and date kept\n");
}
