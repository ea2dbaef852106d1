#include <gtest/gtest.h>

#include "store/ResultDatabase.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

TEST(ResultDatabase, WrittenRowsReadBackByFolderInOrder) {
    TempDir dir;
    const auto file = dir / "tempcomp.tmp";
    dir.write("tempcomp.tmp", "an older result");  // replaced, not appended to
    {
        auto writer = ResultWriter::Create(file);
        ASSERT_TRUE(writer) << writer.message();
        const std::pair<const char*, const char*> news[] = {
            {"C:\\DOCS\\JOHN'S\\", "B.TXT"}, {"C:\\DOCS\\JOHN'S\\", "A.TXT"}, {"C:\\_X\\", "F"}, {"C:\\A\\", "Z"}};
        for (auto [put, name] : news) ASSERT_TRUE((*writer)->Add(ResultTable::New, put, name));
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "C:\\A\\", "GONE"));
        ASSERT_TRUE((*writer)->Finish());
    }
    auto reader = ResultReader::Open(file);
    ASSERT_TRUE(reader) << reader.message();
    std::vector<std::string> folders;
    ASSERT_TRUE((*reader)->ForEachFolder(ResultTable::New, [&](std::string_view put) {
        folders.emplace_back(put);
        return true;
    }));
    // NOCASE order: "_" (0x5F) sorts before letters, which fold to lower case.
    EXPECT_EQ(folders, (std::vector<std::string>{"C:\\_X\\", "C:\\A\\", "C:\\DOCS\\JOHN'S\\"}));
    auto files = (*reader)->Files(ResultTable::New, "c:\\docs\\john's\\");  // matched case-insensitively
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (std::vector<std::string>{"A.TXT", "B.TXT"}));
    auto first = (*reader)->FirstFile(ResultTable::Deleted, "C:\\A\\");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value_or(""), "GONE");
    EXPECT_FALSE((*reader)->FirstFile(ResultTable::Deleted, "C:\\DOCS\\JOHN'S\\")->has_value());
}

TEST(ResultDatabase, RefusesFilesThatAreNotResults) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
    };
    const Case cases[] = {{"missing.tmp", nullptr}, {"empty.tmp", ""}, {"text.tmp", "this is not a database at all"}};
    for (const auto& c : cases) {
        if (c.content) dir.write(c.name, c.content);
        auto reader = ResultReader::Open(dir / c.name);
        EXPECT_FALSE(reader) << c.name;
        EXPECT_NE(reader.message().find(c.name), std::string::npos) << reader.message();
    }
}
