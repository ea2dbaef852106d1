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

TEST(CompareOutput, EachFormatWritesTheSameChanges) {
    struct Case {
        OutputFormat format;
        bool withEntries;
        std::string expected;
    };
    const Case cases[] = {
        {OutputFormat::Text, true,
         "+ C:\\NEW,1.TXT\n+ C:\\X\\N\\nEWLINE\n- C:\\GONE \"Q\"\n* C:\\M\\F\tSize changed from 1 to 2\n"},
        {OutputFormat::Text, false, ""},
        {OutputFormat::Csv, true,
         "kind,path,change\r\nnew,\"C:\\NEW,1.TXT\",\r\nnew,\"C:\\X\\N\nEWLINE\",\r\n"
         "deleted,\"C:\\GONE \"\"Q\"\"\",\r\nmodified,C:\\M\\F,Size changed from 1 to 2\r\n"},
        {OutputFormat::Csv, false, "kind,path,change\r\n"},
        {OutputFormat::Json, true,
         "{\"drive\": \"C:\", \"older\": \"01/03/2026\", \"newer\": \"02/03/2026 10:00:00\", "
         "\"new\": [\"C:\\\\NEW,1.TXT\", \"C:\\\\X\\\\N\\nEWLINE\"], \"deleted\": [\"C:\\\\GONE \\\"Q\\\"\"], "
         "\"modified\": [{\"path\": \"C:\\\\M\\\\F\", \"change\": \"Size changed from 1 to 2\"}]}\n"},
        {OutputFormat::Json, false,
         "{\"drive\": \"C:\", \"older\": \"01/03/2026\", \"newer\": \"02/03/2026 10:00:00\", "
         "\"new\": [], \"deleted\": [], \"modified\": []}\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        auto writer = MakeCompareOutput(c.format, out);
        writer->Begin({"C:", "01/03/2026", "02/03/2026 10:00:00"});
        if (c.withEntries) {
            writer->Add(ChangeKind::New, "C:\\NEW,1.TXT", "");
            writer->Add(ChangeKind::New, "C:\\X\\N\nEWLINE", "");
            writer->Add(ChangeKind::Deleted, "C:\\GONE \"Q\"", "");
            writer->Add(ChangeKind::Modified, "C:\\M\\F", "Size changed from 1 to 2");
        }
        writer->End();
        EXPECT_EQ(out.str(), c.expected);
    }

    // Arrays that get no entries are still written, in their place.
    std::ostringstream out;
    auto json = MakeCompareOutput(OutputFormat::Json, out);
    json->Begin({"D:", "A", "B"});
    json->Add(ChangeKind::Deleted, "D:\\X", "");
    json->End();
    EXPECT_EQ(out.str(),
              "{\"drive\": \"D:\", \"older\": \"A\", \"newer\": \"B\", \"new\": [], \"deleted\": [\"D:\\\\X\"], "
              "\"modified\": []}\n");
}
