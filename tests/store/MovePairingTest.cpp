/*
 * Tests ResultWriter::PairMoves, which turns a Deleted row and a New row that are one file into a
 * move. Pair writes the given rows into a fresh result file, runs the pass if asked, finishes the
 * file and reads back the moves as "OLD > NEW" along with the paths left in New and Deleted. The
 * cases show pairing by inode only when the rows' sizes, the times and a single link agree and the
 * inode is unique on each side, pairing by fingerprint when it is unique on both sides, and no
 * pairing for rows without an identity.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/ResultDatabase.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

// A row as passed to Add: put is the folder text ending in a backslash, identity left empty writes
// no identity, and real defaults to empty.
struct Row {
    const char* put;
    const char* name;
    long long size;
    std::optional<ResultIdentity> identity;
    const char* real = "";
};

// The identity's size is always 10 and its time defaults to 1 s in nanoseconds, so a case changes
// only the inode, links or time.
ResultIdentity Inode(std::int64_t ino, std::int64_t links = 1, std::int64_t mtimeNs = 1'000'000'000) {
    return {.ino = ino, .size = 10, .mtimeNs = mtimeNs, .links = links};
}

// Only equality of fingerprints matters here, so two fixed texts stand for two contents.
const std::string kPrintA(32, 'a');
const std::string kPrintB(32, 'b');

ResultIdentity Print(std::int64_t ino, const std::string& sha256, std::int64_t mtimeNs = 1'000'000'000) {
    return {.ino = ino, .size = 10, .mtimeNs = mtimeNs, .links = 1, .sha256 = sha256};
}

struct Found {
    std::vector<std::string> moves;  // "OLD > NEW"
    std::vector<std::string> added, deleted;
};

// Builds full paths as folder text plus name, folder by folder in the reader's order.
std::vector<std::string> Paths(ResultReader& reader, ResultTable table) {
    std::vector<std::string> paths;
    EXPECT_TRUE(reader.ForEachFolder(table, [&](std::string_view put) {
        auto files = reader.Files(table, put);
        EXPECT_TRUE(files);
        for (const ResultFile& file : *files) paths.push_back(std::string(put) + file.name);
        return true;
    }));
    return paths;
}

// Each call has its own TempDir and file, so cases cannot see each other's rows.
Found Pair(const std::vector<Row>& deleted, const std::vector<Row>& added, bool pair = true) {
    TempDir dir;
    const auto file = dir / "tempcomp.tmp";
    {
        // The writer lives in this block so it is destroyed before the reader opens the file.
        auto writer = ResultWriter::Create(file);
        EXPECT_TRUE(writer) << writer.message();
        // Deleted rows are all added before New rows.
        for (const auto& [table, rows] : {std::pair{ResultTable::Deleted, &deleted}, {ResultTable::New, &added}}) {
            for (const Row& row : *rows) {
                EXPECT_TRUE((*writer)->Add(table, row.put, row.name, row.size, row.real,
                                           row.identity ? &*row.identity : nullptr));
            }
        }
        // With pair false the pass is skipped and the file is finished as added.
        if (pair) {
            EXPECT_TRUE((*writer)->PairMoves());
        }
        EXPECT_TRUE((*writer)->Finish());
    }
    auto reader = ResultReader::Open(file);
    EXPECT_TRUE(reader) << reader.message();
    Found found;
    EXPECT_TRUE((*reader)->ForEachMove([&](const ResultMove& move) {
        found.moves.push_back(std::string(move.oldPath) + " > " + std::string(move.newPath));
        return true;
    }));
    found.added = Paths(**reader, ResultTable::New);
    found.deleted = Paths(**reader, ResultTable::Deleted);
    return found;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(MovePairing, PairsOnlyWhatIsSurelyOneFile) {
    struct Case {
        const char* what;
        std::vector<Row> deleted, added;
        Texts moves, stayNew, stayDeleted;
    };
    // In the rival case X pairs by its inode 5 on both sides; Z's inodes differ (6 and 7) and its
    // fingerprint is also X's, yet it still pairs by fingerprint because X, already paired, no
    // longer counts as a second holder of that fingerprint.
    const Case cases[] = {
        {"a file moved to another folder and renamed",
         {{"C:\\A\\", "X", 10, Inode(5)}},
         {{"C:\\B\\", "Y", 10, Inode(5)}},
         {"C:\\A\\X > C:\\B\\Y"},
         {},
         {}},
        {"a hard-linked file renamed: another name may keep it",
         {{"C:\\A\\", "X", 10, Inode(5, 2)}},
         {{"C:\\A\\", "Y", 10, Inode(5, 2)}},
         {},
         {"C:\\A\\Y"},
         {"C:\\A\\X"}},
        {"one inode for two new files",
         {{"C:\\A\\", "X", 10, Inode(5)}},
         {{"C:\\B\\", "X", 10, Inode(5)}, {"C:\\C\\", "X", 10, Inode(5)}},
         {},
         {"C:\\B\\X", "C:\\C\\X"},
         {"C:\\A\\X"}},
        {"one inode for two deleted files",
         {{"C:\\A\\", "X", 10, Inode(5)}, {"C:\\A\\", "Y", 10, Inode(5)}},
         {{"C:\\B\\", "X", 10, Inode(5)}},
         {},
         {"C:\\B\\X"},
         {"C:\\A\\X", "C:\\A\\Y"}},
        {"two files that swapped folders pair by inode, listed by old path",
         {{"C:\\B\\", "Q", 10, Inode(2)}, {"C:\\A\\", "P", 10, Inode(1)}},
         {{"C:\\A\\", "Q", 10, Inode(2)}, {"C:\\B\\", "P", 10, Inode(1)}},
         {"C:\\A\\P > C:\\B\\P", "C:\\B\\Q > C:\\A\\Q"},
         {},
         {}},
        {"an inode used again by another file: its time differs",
         {{"C:\\A\\", "X", 10, Inode(5)}},
         {{"C:\\B\\", "Y", 10, Inode(5, 1, 2'000'000'000)}},
         {},
         {"C:\\B\\Y"},
         {"C:\\A\\X"}},
        {"an inode used again by another file: its size differs",
         {{"C:\\A\\", "X", 10, Inode(5)}},
         {{"C:\\B\\", "Y", 11, Inode(5)}},
         {},
         {"C:\\B\\Y"},
         {"C:\\A\\X"}},
        {"a move by fingerprint: copied, the original deleted",
         {{"C:\\A\\", "X", 10, Print(5, kPrintA)}},
         {{"C:\\B\\", "X", 10, Print(9, kPrintA, 2'000'000'000)}},
         {"C:\\A\\X > C:\\B\\X"},
         {},
         {}},
        {"a fingerprint on two new files",
         {{"C:\\A\\", "X", 10, Print(5, kPrintA)}},
         {{"C:\\B\\", "X", 10, Print(8, kPrintA)}, {"C:\\B\\", "Y", 10, Print(9, kPrintA)}},
         {},
         {"C:\\B\\X", "C:\\B\\Y"},
         {"C:\\A\\X"}},
        {"a file paired by inode is no rival for the fingerprint of a copy",
         {{"C:\\A\\", "X", 10, Print(5, kPrintA)}, {"C:\\A\\", "Z", 10, Print(6, kPrintA)}},
         {{"C:\\B\\", "X", 10, Print(5, kPrintA)}, {"C:\\B\\", "Z", 10, Print(7, kPrintA)}},
         {"C:\\A\\X > C:\\B\\X", "C:\\A\\Z > C:\\B\\Z"},
         {},
         {}},
        {"fingerprints that differ",
         {{"C:\\A\\", "X", 10, Print(5, kPrintA)}},
         {{"C:\\B\\", "X", 10, Print(9, kPrintB)}},
         {},
         {"C:\\B\\X"},
         {"C:\\A\\X"}},
        {"rows without an identity, as older SnapShots give",
         {{"C:\\A\\", "X", 10, std::nullopt}},
         {{"C:\\B\\", "X", 10, std::nullopt}},
         {},
         {"C:\\B\\X"},
         {"C:\\A\\X"}},
    };
    // The message names the failing case, since all cases run in one test.
    for (const Case& c : cases) {
        const Found found = Pair(c.deleted, c.added);
        EXPECT_EQ(found.moves, c.moves) << c.what;
        EXPECT_EQ(found.added, c.stayNew) << c.what;
        EXPECT_EQ(found.deleted, c.stayDeleted) << c.what;
    }
}

// With the switch off the pass is not run: the rows stay a deletion and a new file.
TEST(MovePairing, WithoutThePassRowsStayWhereTheMergePutThem) {
    // The same rows that pair as a move in the first case stay a deletion and a new file here.
    const Found found = Pair({{"C:\\A\\", "X", 10, Inode(5)}}, {{"C:\\B\\", "Y", 10, Inode(5)}}, false);
    EXPECT_TRUE(found.moves.empty());
    EXPECT_EQ(found.added, Texts{"C:\\B\\Y"});
    EXPECT_EQ(found.deleted, Texts{"C:\\A\\X"});
}

TEST(MovePairing, AMoveKeepsBothRealPathsAndItsSize) {
    TempDir dir;
    const auto file = dir / "tempcomp.tmp";
    {
        auto writer = ResultWriter::Create(file);
        ASSERT_TRUE(writer) << writer.message();
        const ResultIdentity identity = Inode(5);
        // The old real path ends in a byte above 0x7F; the move must return it byte for byte.
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "C:\\A\\", "X", 10, "/a/x\xff", &identity));
        // The New row is given no real path, so the move's new real path comes back empty.
        ASSERT_TRUE((*writer)->Add(ResultTable::New, "C:\\B\\", "Y", 10, {}, &identity));
        ASSERT_TRUE((*writer)->PairMoves());
        ASSERT_TRUE((*writer)->Finish());
    }
    auto reader = ResultReader::Open(file);
    ASSERT_TRUE(reader) << reader.message();
    int moves = 0;
    ASSERT_TRUE((*reader)->ForEachMove([&](const ResultMove& move) {
        ++moves;
        EXPECT_EQ(move.oldReal, "/a/x\xff");
        EXPECT_EQ(move.newReal, "");  // not known
        EXPECT_EQ(move.size, 10);
        return true;
    }));
    EXPECT_EQ(moves, 1);
}
