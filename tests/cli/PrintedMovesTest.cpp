/*
 * Writes a result file with ResultWriter, pairs its moves and reads it back through PrintedReport
 * in every output format, checking the exact text and the counts. The calls follow a fixed order:
 * Add each row, PairMoves, Finish, then SetSnapshots, AddModified, AddNotCompared, GetData, Show
 * and printed. The modified file and the folder not compared come from the report's own calls, not
 * from the file, yet print among the file's rows.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/PrintedReport.h"
#include "tests/TempDir.h"

using namespace quorin;
using namespace quorin::cli;
using quorin::test::TempDir;

// A result with one of each kind, the move among them paired from its two rows: every form prints
// the move after the modified file and before the folder not compared, and counts it.
TEST(PrintedMoves, EachFormatPrintsTheMoveInItsPlace) {
    // Every JSON Lines record ends with these same fields. The UTC moments are null because
    // SetSnapshots receives std::nullopt for both.
    const std::string compared =
        ", \"drive\": \"C:\", \"older\": \"A\", \"newer\": \"B\", \"older_utc\": null, \"newer_utc\": null}\n";
    struct Case {
        OutputFormat format;
        PathForm paths;
        std::string expected;
    };
    // Only Text is run with both path forms. Rows added without a real path print their stored
    // path even in the real form, so only the move changes.
    const Case cases[] = {
        {OutputFormat::Text, PathForm::Stored,
         "+ C:\\N\n- C:\\D\n* C:\\M\tSize changed from 1 byte to 2 bytes\n> C:\\OLD\\F.TXT\tC:\\NEW\\G.TXT\n"
         "\nFolders not compared:\n  C:\\TMP\\\texcluded from both scans\n"},
        {OutputFormat::Text, PathForm::Real,
         "+ C:\\N\n- C:\\D\n* C:\\M\tSize changed from 1 byte to 2 bytes\n> /old/f.txt\t/new/g.txt\n"
         "\nFolders not compared:\n  C:\\TMP\\\texcluded from both scans\n"},
        {OutputFormat::Csv, PathForm::Stored,
         "kind,path,change,real,field,old,new,to_path,to_real\r\n"
         "new,C:\\N,,,,,,,\r\n"
         "deleted,C:\\D,,,,,,,\r\n"
         "modified,C:\\M,Size changed from 1 byte to 2 bytes,,size,1,2,,\r\n"
         "moved,C:\\OLD\\F.TXT,,/old/f.txt,,,,C:\\NEW\\G.TXT,/new/g.txt\r\n"
         "not compared,C:\\TMP\\,excluded from both scans,,,,,,\r\n"},
        {OutputFormat::Json, PathForm::Stored,
         "{\"drive\": \"C:\", \"older\": \"A\", \"newer\": \"B\", \"older_utc\": null, \"newer_utc\": null, "
         "\"new\": [{\"path\": \"C:\\\\N\"}], \"deleted\": [{\"path\": \"C:\\\\D\"}], "
         "\"modified\": [{\"path\": \"C:\\\\M\", \"change\": \"Size changed from 1 byte to 2 bytes\", \"field\": "
         "\"size\", "
         "\"old\": \"1\", \"new\": \"2\"}], "
         "\"moved\": [{\"from\": {\"path\": \"C:\\\\OLD\\\\F.TXT\", \"real\": \"/old/f.txt\"}, "
         "\"to\": {\"path\": \"C:\\\\NEW\\\\G.TXT\", \"real\": \"/new/g.txt\"}}], "
         "\"not_compared\": [{\"path\": \"C:\\\\TMP\\\\\", \"reason\": \"excluded from both scans\"}]}\n"},
        {OutputFormat::JsonLines, PathForm::Stored,
         "{\"kind\": \"new\", \"path\": \"C:\\\\N\", \"real\": null" + compared +
             "{\"kind\": \"deleted\", \"path\": \"C:\\\\D\", \"real\": null" + compared +
             "{\"kind\": \"modified\", \"path\": \"C:\\\\M\", \"real\": null, \"field\": \"size\", \"old\": \"1\", "
             "\"new\": \"2\"" +
             compared +
             "{\"kind\": \"moved\", \"path\": \"C:\\\\OLD\\\\F.TXT\", \"real\": \"/old/f.txt\", "
             "\"to_path\": \"C:\\\\NEW\\\\G.TXT\", \"to_real\": \"/new/g.txt\"" +
             compared +
             "{\"kind\": \"not compared\", \"path\": \"C:\\\\TMP\\\\\", \"real\": null, "
             "\"reason\": \"excluded from both scans\"" +
             compared},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = dir / "tempcomp.tmp";
        {
            // The writer lives only inside this block, so it is destroyed before PrintedReport
            // opens the file.
            auto writer = ResultWriter::Create(file);
            ASSERT_TRUE(writer) << writer.message();
            // G.TXT (new) and F.TXT (deleted) share this identity, so PairMoves makes one move of
            // them. N has inode 43 and stays new.
            const ResultIdentity moved{.ino = 42, .size = 3, .mtimeNs = 7, .links = 1};
            const ResultIdentity other{.ino = 43, .size = 0, .mtimeNs = 7, .links = 1};
            ASSERT_TRUE((*writer)->Add(ResultTable::New, "C:\\", "N", 0, {}, &other));
            ASSERT_TRUE((*writer)->Add(ResultTable::New, "C:\\NEW\\", "G.TXT", 3, "/new/g.txt", &moved));
            ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "C:\\", "D"));
            ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "C:\\OLD\\", "F.TXT", 3, "/old/f.txt", &moved));
            // Pairing comes after every row is added and before Finish closes the file.
            ASSERT_TRUE((*writer)->PairMoves());
            ASSERT_TRUE((*writer)->Finish());
        }
        std::ostringstream out;
        const auto output = MakeCompareOutput(c.format, out, c.paths);
        PrintedReport report(file, *output, {"C:", "", ""});
        report.SetSnapshots("A", "B", std::nullopt, std::nullopt);
        const Change size{.path = "C:\\M", .field = ChangeField::Size, .oldValue = "1", .newValue = "2"};
        report.AddModified({&size, 1});
        report.AddNotCompared("C:\\TMP\\", "excluded from both scans");
        // GetData must succeed before Show, or there is nothing to print.
        ASSERT_TRUE(report.GetData('C'));
        report.Show();
        ASSERT_TRUE(report.printed()) << report.printed().message();
        EXPECT_EQ(out.str(), c.expected);
        // Four rows went into the file, but pairing leaves one new, one deleted and one moved.
        EXPECT_EQ(report.counts().added, 1);
        EXPECT_EQ(report.counts().deleted, 1);
        EXPECT_EQ(report.counts().moved, 1);
    }
}
