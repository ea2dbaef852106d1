/*
 * Tests SnapshotWriter by writing through Create, Add, AddFolder and Finish, ending the writer's
 * lifetime with reset, and only then reading the file back with ReadRows and as a database. One
 * test checks row order across many rows, the tables and indexes made, user_version, the Detail
 * join, folders given twice in two spellings, integrity and that no journal file is left. The
 * others cover a SnapShot with no rows and a Create that cannot make its file.
 */
#include <gtest/gtest.h>

#include "SnapshotRows.h"
#include "store/SnapshotWriter.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::ReadRows;
using quorin::test::TempDir;

namespace {

std::vector<std::string> names(sqlite::Database& db, const char* sql) {
    std::vector<std::string> out;
    auto s = db.prepare(sql);
    while (s.step()) out.emplace_back(s.text(0));
    return out;
}

}  // namespace

TEST(SnapshotWriter, WritesTablesIndexAndRowsInOrder) {
    TempDir dir;
    const auto file = dir / "a.tmp";
    auto writer = SnapshotWriter::Create(file, {'/', ':'});
    ASSERT_TRUE(writer) << writer.message();
    // Quotes, backslashes, a tab, a newline and bytes that are not UTF-8 must come back byte for
    // byte.
    const std::string odd("it's \"q\" \\ \t\n \xff\xfe", 15);
    ASSERT_TRUE((*writer)->Add("C:\\", "A.TXT", 0, 0, FileDetail{}));
    // 4294967296 is 2^32, one past the 32-bit range, and must read back as that exact text.
    ASSERT_TRUE((*writer)->Add("C:\\", odd, 4294967296ull, -1, FileDetail{}));
    // Enough rows to cross several batches, with a change of folder inside them.
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE((*writer)->Add(i < 5000 ? "C:\\X\\" : "C:\\Y\\", "F" + std::to_string(i), i, 86400, FileDetail{}));
    // Folders past one statement's worth of rows, each but the first in two spellings.
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE((*writer)->AddFolder("C:\\D" + std::to_string(i) + "\\", "d" + std::to_string(i)));
        if (i > 0) {
            ASSERT_TRUE((*writer)->AddFolder("C:\\d" + std::to_string(i) + "\\", "D" + std::to_string(i)));
        }
    }
    // An empty MadeRecord is enough here; only the rows and tables are checked.
    ASSERT_TRUE((*writer)->Finish(MadeRecord{})) << "finish";
    // The writer is released before the file is read, so the checks see what it left on disk.
    writer->reset();

    const auto rows = ReadRows(file);
    // Two single rows plus 10000 looped ones.
    ASSERT_EQ(rows.size(), 10002u);
    EXPECT_EQ(rows[0].put + rows[0].name + "|" + rows[0].size, "C:\\A.TXT|0");
    // Any valid modified text has the 19 characters of the dd/mm/YYYY HH:MM:SS form.
    EXPECT_EQ(rows[0].modified.size(), 19u);
    EXPECT_EQ(rows[1].name, odd);
    EXPECT_EQ(rows[1].size, "4294967296");
    EXPECT_EQ(rows[2].put, "C:\\X\\");
    // Rows 2 to 5001 hold i from 0 to 4999 in X; row 5002 is i = 5000, the first in Y.
    EXPECT_EQ(rows[5001].put, "C:\\X\\");
    EXPECT_EQ(rows[5002].put, "C:\\Y\\");
    // Row 10001 is i = 9999, the last row added.
    EXPECT_EQ(rows[10001].name, "F9999");

    auto db = OpenOurDatabase(file, kSnapshotAppId, "SnapShot");
    ASSERT_TRUE(db) << db.message();
    EXPECT_EQ(names(*db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"),
              (std::vector<std::string>{"Detail", "Excluded", "Folder", "Made", "Spisok", "Tech", "Unread"}));
    EXPECT_EQ(names(*db, "SELECT name FROM sqlite_master WHERE type='index' ORDER BY name;"),
              (std::vector<std::string>{"SecondaryKey", "sqlite_autoindex_Folder_1"}));
    EXPECT_EQ(names(*db, "PRAGMA user_version;"), (std::vector<std::string>{"1"}));
    // Each file's Detail row carries its Spisok row's Num.
    EXPECT_EQ(names(*db, "SELECT count(*) FROM Spisok s JOIN Detail d ON d.Num=s.Num;"),
              (std::vector<std::string>{"10002"}));
    // Twins share their Put: the first one's real path stays ("d...", not "D...").
    EXPECT_EQ(names(*db, "SELECT count(*) || ' ' || sum(substr(Real, 1, 1) = x'64') FROM Folder;"),
              (std::vector<std::string>{"300 300"}));
    EXPECT_EQ(names(*db, "PRAGMA integrity_check;"), (std::vector<std::string>{"ok"}));
    // Finish must leave no journal next to the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.tmp-journal"));
}

// Finish with nothing added still gives a readable SnapShot: no rows, an empty Tech table and a
// Made row of zeros.
TEST(SnapshotWriter, EmptySnapshotHasBothTables) {
    TempDir dir;
    auto writer = SnapshotWriter::Create(dir / "e.tmp", {'/', ':'});
    ASSERT_TRUE(writer);
    ASSERT_TRUE((*writer)->Finish(MadeRecord{}));
    writer->reset();
    EXPECT_TRUE(ReadRows(dir / "e.tmp").empty());
    auto db = OpenOurDatabase(dir / "e.tmp", kSnapshotAppId, "SnapShot");
    ASSERT_TRUE(db);
    EXPECT_EQ(names(*db, "SELECT count(*) FROM Tech;"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(names(*db, "SELECT Files || ' ' || Folders || ' ' || Bytes FROM Made;"),
              (std::vector<std::string>{"0 0 0"}));
}

// Create in a folder that does not exist fails, and its message names the file.
TEST(SnapshotWriter, CreateFailsWithAReasonWhereNoFileCanBeMade) {
    TempDir dir;
    auto writer = SnapshotWriter::Create(dir / "missing" / "x.tmp", {'/', ':'});
    ASSERT_FALSE(writer);
    EXPECT_NE(writer.message().find("x.tmp"), std::string::npos) << writer.message();
}
