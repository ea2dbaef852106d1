#include <gtest/gtest.h>

#include "store/SnapshotReader.h"
#include "tests/TempDir.h"
#include "tests/compare/SnapshotFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

std::vector<std::string> texts(SnapshotCursor& cursor) {
    std::vector<std::string> out;
    while (!cursor.AtEnd()) {
        const SnapshotFile f = cursor.File();
        out.push_back(std::string(f.name) + "|" + std::string(f.size) + "|" + std::string(f.modified));
        EXPECT_TRUE(cursor.Next());
    }
    return out;
}

}  // namespace

TEST(SnapshotReader, ReadsFoldersThenEachFolderInNoCaseOrder) {
    TempDir dir;
    const auto file = dir / "snap.mdb";
    WriteSnapshotFile(file, {{"C:\\DOCS\\JOHN'S\\", "b.txt", "2", "t2"},
                             {"C:\\_X\\", "F", "0", "t0"},
                             {"C:\\DOCS\\JOHN'S\\", "A.TXT", "1", "t1"},
                             {"C:\\DOCS\\", "Z", "3", "t3"},
                             {"C:\\DOCS\\JOHN'S\\", "_", "4", "t4"}});
    auto reader = SnapshotReader::Open(file, "05/03/2026 10:00:00");
    ASSERT_TRUE(reader) << reader.message();

    auto count = (*reader)->FolderCount();
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 3);
    auto folders = (*reader)->Folders();
    ASSERT_TRUE(folders);
    std::vector<std::string> seen;
    while (!(*folders)->AtEnd()) {
        seen.emplace_back((*folders)->Text(0));
        ASSERT_TRUE((*folders)->Next());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\_X\\", "C:\\DOCS\\", "C:\\DOCS\\JOHN'S\\"}));

    // The one prepared file statement serves folder after folder; lookups ignore letter case.
    for (int round = 0; round < 2; ++round) {
        auto files = (*reader)->Files("c:\\docs\\john's\\");
        ASSERT_TRUE(files);
        EXPECT_EQ(texts(**files), (std::vector<std::string>{"_|4|t4", "A.TXT|1|t1", "b.txt|2|t2"}));
        EXPECT_EQ(*(*reader)->FileCount("C:\\DOCS\\JOHN'S\\"), 3);
        auto other = (*reader)->Files("C:\\DOCS\\");
        ASSERT_TRUE(other);
        EXPECT_EQ(texts(**other), (std::vector<std::string>{"Z|3|t3"}));
    }
    EXPECT_EQ(*(*reader)->FileCount("C:\\NONE\\"), 0);
    EXPECT_TRUE((*(*reader)->Files("C:\\NONE\\"))->AtEnd());
}

TEST(SnapshotReader, RefusesWhatIsNotACompleteSnapShot) {
    TempDir dir;
    // A result database carries another application id: a file of ours, but not a SnapShot.
    {
        sqlite::Database db(dir / "result.mdb", sqlite::OpenMode::Create);
        db.setApplicationId(kResultAppId);
        db.exec(kSnapshotSchema);
    }
    dir.write("text.mdb", "SQLite format 3 but not really");
    dir.write("empty.mdb", "");
    for (const char* name : {"missing.mdb", "empty.mdb", "text.mdb", "result.mdb"}) {
        auto reader = SnapshotReader::Open(dir / name, "06/03/2026 08:00:00");
        ASSERT_FALSE(reader) << name;
        EXPECT_NE(reader.message().find(name), std::string::npos) << reader.message();
        EXPECT_NE(reader.message().find("06/03/2026 08:00:00"), std::string::npos) << reader.message();
    }
}
