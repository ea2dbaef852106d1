/*
 * Pins the exact bytes the comparison output writes. JsonEscape, CsvField and UtcText are checked
 * against tables of input and expected text. Each writer from MakeCompareOutput is then fed the
 * same header, five changes, one move and one folder not compared, through Begin, Add,
 * AddNotCompared and End in that order. Its whole output is compared with the expected string.
 * Text, Csv, Json and JsonLines are covered with and without entries, and Text also in the
 * real-path form.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "compare/CompareOutput.h"

using namespace quorin;

TEST(CompareOutput, JsonEscapeKeepsUtf8AndEscapesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\DOCS\\A.TXT", "C:\\\\DOCS\\\\A.TXT"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"\t\n\r\b\f\x01\x1f\x7f", "\\t\\n\\r\\b\\f\\u0001\\u001f\x7f"},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xff", "\\udcff"},
        {"A\xe9Z", "A\\udce9Z"},                               // Latin-1 byte
        {"\xe2\x82", "\\udce2\\udc82"},                        // cut short
        {"\xc0\xaf", "\\udcc0\\udcaf"},                        // overlong "/"
        {"\xed\xa0\x80", "\\udced\\udca0\\udc80"},             // a surrogate coded in UTF-8
        {"\xf4\x90\x80\x80", "\\udcf4\\udc90\\udc80\\udc80"},  // above U+10FFFF
        {"\x80\xc3\xa9", "\\udc80\xc3\xa9"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(JsonEscape(in), out) << in;
}

// A field is quoted only when it holds a comma, a quote, a line feed or a carriage return, and
// quotes inside are doubled; spaces, backslashes, apostrophes and the empty field are left bare.
TEST(CompareOutput, CsvFieldQuotesOnlyWhatNeedsIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\A B\\C.TXT", "C:\\A B\\C.TXT"},
        {"A,B", "\"A,B\""},
        {"O\"K", "\"O\"\"K\""},
        {"LINE\nTWO", "\"LINE\nTWO\""},
        {"CR\r", "\"CR\r\""},
        {"", ""},
        {"JOHN'S", "JOHN'S"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CsvField(in), out) << in;
}

// Seconds from 1970 in UTC. -1 lands on the last second of 1969, so negatives are not cut toward
// zero. 1709247909 is 19782 days plus 83109 seconds: the leap day 2024-02-29 at 23:05:09.
TEST(CompareOutput, UtcTextIsIso8601) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {1709247909, "2024-02-29T23:05:09Z"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(UtcText(seconds), text) << seconds;
}

TEST(CompareOutput, EachFormatWritesTheSameChanges) {
    struct Case {
        OutputFormat format;
        PathForm paths;
        bool withEntries;
        std::string expected;
    };
    // The comparison's own fields, which JsonLines repeats at the end of every line: the older UTC
    // time 1772355600 is 2026-03-01T09:00:00Z, and the newer one is unknown, so null.
    const std::string compared =
        ", \"drive\": \"C:\", \"older\": \"01/03/2026\", \"newer\": \"02/03/2026 10:00:00\", "
        "\"older_utc\": \"2026-03-01T09:00:00Z\", \"newer_utc\": null}\n";
    // Text writes one line per change marked +, -, * or >, a backslash and n for a newline in a
    // path, and a closing section of folders not compared. Csv writes a header row and CRLF line
    // ends. Json keeps one object with an array per kind and leaves out real where it is unknown,
    // whereas JsonLines writes real as null. Without entries, Text and JsonLines write nothing at
    // all.
    const Case cases[] = {
        {OutputFormat::Text, PathForm::Stored, true,
         "+ C:\\NEW,1.TXT\n+ C:\\X\\N\\nEWLINE\n- C:\\GONE \"Q\"\n* C:\\M\\F\tSize changed from 1 byte to 2 bytes\n"
         "* C:\\M\\F\tFile last modified changed from 01,07,2026 12.00.00 to 02/07/2026 12:00:00\n"
         "> C:\\A\\OLD\tC:\\B\\NEW\n"
         "\nFolders not compared:\n  C:\\TMP\\\texcluded from the scan of A\n"},
        // Real paths where known, the stored form elsewhere.
        {OutputFormat::Text, PathForm::Real, true,
         "+ C:\\NEW,1.TXT\n+ /x/N\\nEwline\n- C:\\GONE \"Q\"\n* /m/f\tSize changed from 1 byte to 2 bytes\n"
         "* /m/f\tFile last modified changed from 01,07,2026 12.00.00 to 02/07/2026 12:00:00\n"
         "> /a/old\tC:\\B\\NEW\n"
         "\nFolders not compared:\n  C:\\TMP\\\texcluded from the scan of A\n"},
        {OutputFormat::Text, PathForm::Stored, false, ""},
        {OutputFormat::Csv, PathForm::Stored, true,
         "kind,path,change,real,field,old,new,to_path,to_real\r\n"
         "new,\"C:\\NEW,1.TXT\",,,,,,,\r\n"
         "new,\"C:\\X\\N\nEWLINE\",,\"/x/N\nEwline\",,,,,\r\n"
         "deleted,\"C:\\GONE \"\"Q\"\"\",,,,,,,\r\n"
         "modified,C:\\M\\F,Size changed from 1 byte to 2 bytes,/m/f,size,1,2,,\r\n"
         "modified,C:\\M\\F,\"File last modified changed from 01,07,2026 12.00.00 to 02/07/2026 12:00:00\",/m/f,"
         "modified,\"01,07,2026 12.00.00\",02/07/2026 12:00:00,,\r\n"
         "moved,C:\\A\\OLD,,/a/old,,,,C:\\B\\NEW,\r\n"
         "not compared,C:\\TMP\\,excluded from the scan of A,,,,,,\r\n"},
        {OutputFormat::Csv, PathForm::Stored, false, "kind,path,change,real,field,old,new,to_path,to_real\r\n"},
        {OutputFormat::Json, PathForm::Stored, true,
         "{\"drive\": \"C:\", \"older\": \"01/03/2026\", \"newer\": \"02/03/2026 10:00:00\", "
         "\"older_utc\": \"2026-03-01T09:00:00Z\", \"newer_utc\": null, "
         "\"new\": [{\"path\": \"C:\\\\NEW,1.TXT\"}, {\"path\": \"C:\\\\X\\\\N\\nEWLINE\", \"real\": "
         "\"/x/N\\nEwline\"}], "
         "\"deleted\": [{\"path\": \"C:\\\\GONE \\\"Q\\\"\"}], "
         "\"modified\": [{\"path\": \"C:\\\\M\\\\F\", \"real\": \"/m/f\", \"change\": \"Size changed from 1 byte to 2 "
         "bytes\", "
         "\"field\": \"size\", \"old\": \"1\", \"new\": \"2\"}, "
         "{\"path\": \"C:\\\\M\\\\F\", \"real\": \"/m/f\", \"change\": \"File last modified changed from "
         "01,07,2026 12.00.00 to 02/07/2026 12:00:00\", \"field\": \"modified\", \"old\": \"01,07,2026 12.00.00\", "
         "\"new\": \"02/07/2026 12:00:00\"}], "
         "\"moved\": [{\"from\": {\"path\": \"C:\\\\A\\\\OLD\", \"real\": \"/a/old\"}, "
         "\"to\": {\"path\": \"C:\\\\B\\\\NEW\"}}], "
         "\"not_compared\": [{\"path\": \"C:\\\\TMP\\\\\", \"reason\": \"excluded from the scan of A\"}]}\n"},
        {OutputFormat::Json, PathForm::Stored, false,
         "{\"drive\": \"C:\", \"older\": \"01/03/2026\", \"newer\": \"02/03/2026 10:00:00\", "
         "\"older_utc\": \"2026-03-01T09:00:00Z\", \"newer_utc\": null, "
         "\"new\": [], \"deleted\": [], \"modified\": [], \"moved\": [], \"not_compared\": []}\n"},
        // Each line whole in itself: the comparison is repeated on every one.
        {OutputFormat::JsonLines, PathForm::Stored, true,
         "{\"kind\": \"new\", \"path\": \"C:\\\\NEW,1.TXT\", \"real\": null" + compared +
             "{\"kind\": \"new\", \"path\": \"C:\\\\X\\\\N\\nEWLINE\", \"real\": \"/x/N\\nEwline\"" + compared +
             "{\"kind\": \"deleted\", \"path\": \"C:\\\\GONE \\\"Q\\\"\", \"real\": null" + compared +
             "{\"kind\": \"modified\", \"path\": \"C:\\\\M\\\\F\", \"real\": \"/m/f\", \"field\": \"size\", "
             "\"old\": \"1\", \"new\": \"2\"" +
             compared +
             "{\"kind\": \"modified\", \"path\": \"C:\\\\M\\\\F\", \"real\": \"/m/f\", \"field\": \"modified\", "
             "\"old\": \"01,07,2026 12.00.00\", \"new\": \"02/07/2026 12:00:00\"" +
             compared +
             "{\"kind\": \"moved\", \"path\": \"C:\\\\A\\\\OLD\", \"real\": \"/a/old\", "
             "\"to_path\": \"C:\\\\B\\\\NEW\", \"to_real\": null" +
             compared +
             "{\"kind\": \"not compared\", \"path\": \"C:\\\\TMP\\\\\", \"real\": null, "
             "\"reason\": \"excluded from the scan of A\"" +
             compared},
        {OutputFormat::JsonLines, PathForm::Stored, false, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        // PathForm::Real makes Text print the real path wherever a change carries one.
        auto writer = MakeCompareOutput(c.format, out, c.paths);
        writer->Begin({"C:", "01/03/2026", "02/03/2026 10:00:00", 1772355600, std::nullopt});
        if (c.withEntries) {
            writer->Add({.kind = ChangeKind::New, .path = "C:\\NEW,1.TXT"});
            writer->Add({.kind = ChangeKind::New, .path = "C:\\X\\N\nEWLINE", .real = "/x/N\nEwline"});
            writer->Add({.kind = ChangeKind::Deleted, .path = "C:\\GONE \"Q\""});
            // No kind is set here, yet every format writes the entry as modified.
            const Change size{
                .path = "C:\\M\\F", .real = "/m/f", .field = ChangeField::Size, .oldValue = "1", .newValue = "2"};
            writer->Add(size);
            // The copy changes only field and values. The old date holds commas and dots, so Csv
            // must quote it while Text and Json keep it as it is.
            Change date = size;
            date.field = ChangeField::Modified;
            date.oldValue = "01,07,2026 12.00.00";
            date.newValue = "02/07/2026 12:00:00";
            writer->Add(date);
            // The new place not known on this machine: the stored form, and no real path.
            writer->Add({.kind = ChangeKind::Moved, .path = "C:\\A\\OLD", .real = "/a/old", .toPath = "C:\\B\\NEW"});
            // Written after the changes: in its own section in Text and Json, and as a not
            // compared row in Csv and JsonLines.
            writer->AddNotCompared("C:\\TMP\\", "excluded from the scan of A");
        }
        writer->End();
        EXPECT_EQ(out.str(), c.expected);
    }

    // Arrays that get no entries are still written, in their place; a real path or a value that
    // is not UTF-8 keeps its bytes recoverable.
    std::ostringstream out;
    auto json = MakeCompareOutput(OutputFormat::Json, out);
    // Both UTC times are unknown, so both are written as null.
    json->Begin({"D:", "A", "B", std::nullopt, std::nullopt});
    json->Add({.kind = ChangeKind::Deleted, .path = "D:\\X", .real = "/d/x\xff"});
    json->Add({.path = "D:\\Y", .field = ChangeField::Owner, .oldValue = "caf\xe9:staff", .newValue = "root:root"});
    json->End();
    EXPECT_EQ(out.str(),
              "{\"drive\": \"D:\", \"older\": \"A\", \"newer\": \"B\", \"older_utc\": null, \"newer_utc\": null, "
              "\"new\": [], "
              "\"deleted\": [{\"path\": \"D:\\\\X\", \"real\": \"/d/x\\udcff\"}], \"modified\": [{\"path\": "
              "\"D:\\\\Y\", \"change\": \"Owner changed from caf\\udce9:staff to root:root\", \"field\": \"owner\", "
              "\"old\": \"caf\\udce9:staff\", \"new\": \"root:root\"}], \"moved\": [], \"not_compared\": []}\n");
}
