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

// Rows of a folder lie apart, as a walk that enters subfolders between files leaves them, and one
// folder is written in two spellings: it is still one folder, named as its first row names it.
TEST(SnapshotReader, ReadsFolderByFolderInNoCaseOrder) {
    TempDir dir;
    const auto file = dir / "snap.mdb";
    WriteSnapshotFile(file, {{"C:\\DOCS\\JOHN'S\\", "b.txt", "2", "t2"},
                             {"C:\\_X\\", "F", "0", "t0"},
                             {"C:\\DOCS\\", "Z", "3", "t3"},
                             {"C:\\Docs\\John's\\", "A.TXT", "1", "t1"},
                             {"C:\\DOCS\\JOHN'S\\", "_", "4", "t4"}});
    auto reader = SnapshotReader::Open(file, "05/03/2026 10:00:00");
    ASSERT_TRUE(reader) << reader.message();

    auto scan = (*reader)->Folders();
    ASSERT_TRUE(scan) << scan.message();
    // Folders of more than two files are only counted, to be read again in chunks.
    std::vector<std::pair<std::string, std::vector<std::string>>> seen;
    std::vector<std::size_t> totals;
    std::string folder;
    FolderFiles files;
    while (!(*scan)->AtEnd()) {
        std::size_t total = 0;
        ASSERT_TRUE((*scan)->Read(folder, files, 2, total));
        seen.emplace_back(folder, texts(files));
        totals.push_back(total);
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"C:\\_X\\", {"F|0|t0"}},  // "_" sorts before letters in NOCASE
        {"C:\\DOCS\\", {"Z|3|t3"}},
        {"C:\\DOCS\\JOHN'S\\", {}},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(totals, (std::vector<std::size_t>{1, 1, 3}));
    std::vector<std::vector<std::string>> chunks;
    auto large = (*reader)->LargeFolder("c:\\docs\\john's\\");
    ASSERT_TRUE(large) << large.message();
    while (!(*large)->AtEnd()) {
        ASSERT_TRUE((*large)->Read(files, 2));
        chunks.push_back(texts(files));
    }
    EXPECT_EQ(chunks, (std::vector<std::vector<std::string>>{{"_|4|t4", "A.TXT|1|t1"}, {"b.txt|2|t2"}}));
    auto count = (*reader)->FolderCount();
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 3);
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
