/*
 * Tests result files: ResultWriter adds rows to the New and Deleted tables and finishes the file,
 * and ResultReader reads them back folder by folder. The tests cover folder order under NOCASE,
 * case-insensitive folder lookups, per-folder counts and byte totals, real paths kept per row as
 * bytes, refusal of files that are not results, and reading rows in batches through the writer
 * with explanations written between batches.
 */
#include <gtest/gtest.h>

#include <tuple>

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
    std::vector<std::string> names;
    for (const ResultFile& f : *files) names.push_back(f.name);
    // Within a folder files come back sorted by name: A.TXT before B.TXT although B.TXT was added
    // first.
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "B.TXT"}));
    auto first = (*reader)->FirstFile(ResultTable::Deleted, "C:\\A\\");
    ASSERT_TRUE(first);
    // FirstFile returns a Result holding an optional: the call succeeds and the folder has a row.
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ((*first)->name, "GONE");
    // A folder with no Deleted rows gives an empty optional, not a failure.
    EXPECT_FALSE((*reader)->FirstFile(ResultTable::Deleted, "C:\\DOCS\\JOHN'S\\")->has_value());
}

// Folder texts equal but for case are one folder, as for the lookups; the sizes add up per folder.
TEST(ResultDatabase, FolderTotalsCountAndSumEachFolderOnce) {
    TempDir dir;
    const auto file = dir / "tempcomp.tmp";
    {
        auto writer = ResultWriter::Create(file);
        ASSERT_TRUE(writer) << writer.message();
        ASSERT_TRUE((*writer)->Add(ResultTable::New, "C:\\A\\", "X", 1000));
        // Same folder as "C:\\A\\" under NOCASE, so it counts as 2 files and 1000 + 24 = 1024
        // bytes.
        ASSERT_TRUE((*writer)->Add(ResultTable::New, "c:\\a\\", "Y", 24));
        // Five billion is beyond 32 bits, so the byte totals must be carried in 64 bits.
        ASSERT_TRUE((*writer)->Add(ResultTable::New, "C:\\B\\", "Z", 5'000'000'000LL));
        // A Deleted row must not add to the New totals of C:\B\.
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "C:\\B\\", "OLD", 7));
        ASSERT_TRUE((*writer)->Finish());
    }
    auto reader = ResultReader::Open(file);
    ASSERT_TRUE(reader) << reader.message();
    std::vector<std::tuple<std::string, long long, long long>> folders;
    ASSERT_TRUE((*reader)->ForEachFolderTotals(ResultTable::New, [&](const ResultFolder& folder) {
        folders.emplace_back(std::string(folder.put), folder.files, folder.bytes);
        return true;
    }));
    ASSERT_EQ(folders.size(), 2u);
    // Only the counts are checked for the first folder, whose text was written in two spellings.
    EXPECT_EQ(std::get<1>(folders[0]), 2);
    EXPECT_EQ(std::get<2>(folders[0]), 1024);
    EXPECT_EQ(folders[1], std::make_tuple(std::string("C:\\B\\"), 1LL, 5'000'000'000LL));
}

// Real paths are bytes (a name need not be UTF-8), and twins equal but for case keep their own.
TEST(ResultDatabase, RealPathIsKeptPerRowAsBytes) {
    TempDir dir;
    const auto file = dir / "tempcomp.tmp";
    // The byte 0xE9 stands alone here, so the path is not UTF-8 and must survive as raw bytes.
    const std::string odd = std::string("/mnt/d/caf\xe9/A.txt");
    {
        auto writer = ResultWriter::Create(file);
        ASSERT_TRUE(writer) << writer.message();
        ASSERT_TRUE((*writer)->Add(ResultTable::New, "D:\\CAF\xe9\\", "A.TXT", 1, odd));
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "D:\\X\\", "Y", 1, "/mnt/d/x/Y"));
        // The twin names differ only in case; the lookup at the "y" row below must return y's own
        // real path, not Y's.
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "D:\\X\\", "y", 1, "/mnt/d/x/y"));
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "D:\\OLD\\", "Z", 1));
        ASSERT_TRUE((*writer)->Finish());
    }
    auto reader = ResultReader::Open(file);
    ASSERT_TRUE(reader) << reader.message();
    EXPECT_EQ((*reader)->RealPath(ResultTable::New, "d:\\caf\xe9\\", "A.TXT").value(), odd);
    EXPECT_EQ((*reader)->RealPath(ResultTable::Deleted, "D:\\X\\", "y").value(), "/mnt/d/x/y");
    // A row added without a real path gives nullopt from RealPath.
    EXPECT_EQ((*reader)->RealPath(ResultTable::Deleted, "D:\\OLD\\", "Z").value(), std::nullopt);
    // The folder and name exist only in Deleted, so a New lookup finds nothing.
    EXPECT_EQ((*reader)->RealPath(ResultTable::New, "D:\\X\\", "Y").value(), std::nullopt);
    // One lookup serves folder after folder: each read starts afresh and carries its own real paths.
    for (int pass = 0; pass < 2; ++pass) {
        auto twins = (*reader)->Files(ResultTable::Deleted, "D:\\X\\");
        ASSERT_TRUE(twins);
        ASSERT_EQ(twins->size(), 2u);
        EXPECT_EQ((*twins)[0].real, "/mnt/d/x/" + (*twins)[0].name);
        EXPECT_EQ((*twins)[1].real, "/mnt/d/x/" + (*twins)[1].name);
        auto old = (*reader)->Files(ResultTable::Deleted, "D:\\OLD\\");
        ASSERT_TRUE(old);
        ASSERT_EQ(old->size(), 1u);
        EXPECT_EQ((*old)[0].name, "Z");
        // Through Files, a row without a real path reads as empty text rather than nullopt.
        EXPECT_EQ((*old)[0].real, "");
    }
}

TEST(ResultDatabase, RefusesFilesThatAreNotResults) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
    };
    // A missing file, an empty file and plain text; each refusal must name the file.
    const Case cases[] = {{"missing.tmp", nullptr}, {"empty.tmp", ""}, {"text.tmp", "this is not a database at all"}};
    for (const auto& c : cases) {
        if (c.content) dir.write(c.name, c.content);
        auto reader = ResultReader::Open(dir / c.name);
        EXPECT_FALSE(reader) << c.name;
        EXPECT_NE(reader.message().find(c.name), std::string::npos) << reader.message();
    }
}

// The rows come a batch at a time, every row once and in order, whatever the batch's size, and
// rows written between two batches are read as written.
TEST(ResultDatabase, RowsComeInBatchesEachOnce) {
    TempDir dir;
    // The writer stays open and is never finished; the rows are read back through the writer
    // itself.
    auto writer = ResultWriter::Create(dir / "tempcomp.tmp");
    ASSERT_TRUE(writer) << writer.message();
    // OLD and NEW share this identity, so PairMoves makes them one move reported once.
    const ResultIdentity moved{.ino = 7, .size = 10, .mtimeNs = 1, .links = 1};
    for (const char* name : {"A", "B", "C"}) ASSERT_TRUE((*writer)->Add(ResultTable::New, "C:\\N\\", name, 0, name));
    ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "C:\\D\\", "GONE", 0, "d/gone"));
    ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "C:\\D\\", "OLD", 10, "d/old", &moved));
    ASSERT_TRUE((*writer)->Add(ResultTable::New, "C:\\N\\", "NEW", 10, "n/new", &moved));
    ASSERT_TRUE((*writer)->PairMoves());
    ASSERT_TRUE((*writer)->MarkExplained());

    // New rows come first, then Deleted, then moves; the paired rows appear only as the move, new
    // real path first and old after '<'.
    const std::vector<std::string> all{"new A", "new B", "new C", "deleted d/gone", "moved n/new<d/old"};
    // Five rows are read with limits below, equal to and above that count; a limit of 1 needs at
    // least five batches.
    for (const std::size_t limit : {1u, 2u, 4u, 5u, 100u}) {
        std::vector<std::string> seen;
        ResultWriter::RowCursor cursor;
        int batches = 0;
        while (!cursor.done) {
            // The row keys are gathered during the batch and explained after ForEachRow returns,
            // so the writes fall between two batches.
            std::vector<std::pair<ResultRows, std::int64_t>> batch;
            ASSERT_TRUE((*writer)->ForEachRow(
                cursor, limit, [&](ResultRows rows, std::int64_t num, std::string_view real, std::string_view oldReal) {
                    const char* kind = rows == ResultRows::New       ? "new "
                                       : rows == ResultRows::Deleted ? "deleted "
                                                                     : "moved ";
                    seen.push_back(kind + std::string(real) + (oldReal.empty() ? "" : "<" + std::string(oldReal)));
                    batch.emplace_back(rows, num);
                }));
            for (const auto& [rows, num] : batch) ASSERT_TRUE((*writer)->SetExplanation(rows, num, "pkg", true, "why"));
            // Five rows at one per batch stay within 10 batches, so going past 10 means the cursor
            // never reached done.
            ASSERT_LE(++batches, 10) << "the cursor does not move on";
        }
        EXPECT_EQ(seen, all) << "batches of " << limit;
    }
}
