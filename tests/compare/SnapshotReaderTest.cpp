#include <gtest/gtest.h>

#include "store/SnapshotReader.h"
#include "tests/TempDir.h"
#include "tests/compare/SnapshotFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

std::vector<std::string> texts(const FolderFiles& files) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < files.size(); ++i)
        out.push_back(std::string(files[i].name) + "|" + std::string(files[i].size) + "|" +
                      std::string(files[i].modified));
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

    // The one prepared file statement serves folder after folder; lookups ignore letter case, and
    // names sort as NOCASE sorts them ("_" before letters).
    FolderFiles files;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE((*reader)->ReadFolder("c:\\docs\\john's\\", files));
        EXPECT_EQ(texts(files), (std::vector<std::string>{"_|4|t4", "A.TXT|1|t1", "b.txt|2|t2"}));
        ASSERT_TRUE((*reader)->ReadFolder("C:\\DOCS\\", files));
        EXPECT_EQ(texts(files), (std::vector<std::string>{"Z|3|t3"}));
    }
    ASSERT_TRUE((*reader)->ReadFolder("C:\\NONE\\", files));
    EXPECT_TRUE(files.empty());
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
