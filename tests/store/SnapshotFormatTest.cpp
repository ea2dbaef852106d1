#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/Sqlite.h"
#include "store/Collation.h"
#include "store/DatabaseFormat.h"
#include "store/RowDigest.h"
#include "store/SnapshotReader.h"
#include "store/SnapshotWriter.h"
#include "tests/TempDir.h"
#include "tests/compare/SnapshotFixture.h"
#include "tests/store/TestZone.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

struct FixtureFile {
    std::string put, name, real;
    std::uint64_t size;
    std::uint32_t mode, uid, gid;
};

// A small drive: a twin folder pair (equal but for case), a name that is no UTF-8, an apostrophe,
// a folder of more files than the pass holds at once.
const std::vector<FixtureFile> kFiles = [] {
    std::vector<FixtureFile> files = {
        {"C:\\", "README", "ReadMe", 12, 0100644, 1000, 1000},
        {"C:\\DOCS\\", "A.TXT", "a.txt", 0, 0100600, 1000, 100},
        {"C:\\DOCS\\", "A.TXT", "A.txt", 4294967296ull, 0100644, 0, 0},
        {"C:\\DOCS\\JOHN'S\\", "\xff\xfe.BIN", "\xff\xfe.bin", 7, 0120777, 65534, 65534},
    };
    for (int i = 0; i < 40; ++i)
        files.push_back({"C:\\BIG\\", "F" + std::to_string(i), "f" + std::to_string(i), std::uint64_t(i), 0100640,
                         std::uint32_t(i), 7});
    return files;
}();
const std::vector<std::pair<std::string, std::string>> kFolders = {{"C:\\", ""},
                                                                   {"C:\\BIG\\", "big"},
                                                                   {"C:\\DOCS\\", "docs"},
                                                                   {"C:\\DOCS\\", "Docs"},
                                                                   {"C:\\DOCS\\JOHN'S\\", "docs/john's"}};
const std::vector<UnreadFolder> kUnread = {{"C:\\ROOT\\", "Permission denied"},
                                           {"C:\\X'; DROP TABLE Spisok;--\\", "\x01\xff"}};
const std::vector<std::string> kExcluded = {"C:\\TMP\\", "C:\\DATA\\"};
constexpr std::int64_t kUtc = 1772700000;

// Rows in the given order, or in the order of the index on Put as a scan writes them: a reader
// takes another way through each.
void writeFixture(const std::filesystem::path& file, bool inIndexOrder = false) {
    auto writer = SnapshotWriter::Create(file, {'/', ':'});
    ASSERT_TRUE(writer) << writer.message();
    for (const auto& [put, real] : kFolders) ASSERT_TRUE((*writer)->AddFolder(put, real));
    std::vector<FixtureFile> files = kFiles;
    if (inIndexOrder)
        std::stable_sort(files.begin(), files.end(),
                         [](const FixtureFile& a, const FixtureFile& b) { return NoCaseCompare(a.put, b.put) < 0; });
    for (const FixtureFile& f : files)
        ASSERT_TRUE((*writer)->Add(f.put, f.name, f.size, 86400 * 365, FileDetail{f.real, f.mode, f.uid, f.gid}));
    for (const UnreadFolder& u : kUnread) ASSERT_TRUE((*writer)->AddUnread(u.put, u.reason));
    for (const std::string& e : kExcluded) ASSERT_TRUE((*writer)->AddExcluded(e));
    ASSERT_TRUE((*writer)->Finish(MadeRecord{kUtc, "Europe/Berlin", "1.0.0"}));
}

// Everything a reader hands out, in a form that compares whole.
struct ReadBack {
    std::vector<std::string> files;  // sorted
    std::vector<std::string> folders;
    std::optional<MadeRecord> made;
    std::vector<std::string> unread, excluded;
};

std::string fileText(std::string_view put, const SnapshotFile& f) {
    std::string text =
        std::string(put) + "|" + std::string(f.name) + "|" + std::string(f.size) + "|" + std::string(f.modified);
    if (f.detailed)
        text += "|" + std::string(f.detail.name) + "|" + std::to_string(f.detail.mode) + "|" +
                std::to_string(f.detail.uid) + "|" + std::to_string(f.detail.gid);
    return text;
}

// Opens, reads the whole pass and checks the digest, as a comparison does. The first failure is
// returned as it came.
Status readWhole(const std::filesystem::path& file, ReadBack& out) {
    auto reader = SnapshotReader::Open(file, "05/03/2026 10:00:00");
    if (!reader) return reader.status();
    out.made = (*reader)->Made();
    for (const UnreadFolder& u : (*reader)->Unread()) out.unread.push_back(u.put + "|" + u.reason);
    out.excluded = (*reader)->Excluded();
    auto scan = (*reader)->Folders();
    if (!scan) return scan.status();
    std::string folder;
    FolderFiles files;
    while (!(*scan)->AtEnd()) {
        std::size_t total = 0;
        if (Status read = (*scan)->Read(folder, files, 1000, total); !read) return read;
        out.folders.push_back(folder);
        for (std::size_t i = 0; i < files.size(); ++i) out.files.push_back(fileText(folder, files[i]));
    }
    std::sort(out.files.begin(), out.files.end());
    return (*reader)->CheckDigest();
}

void exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite::Database db(file, sqlite::OpenMode::ReadWrite);
    db.exec(sql);
}

}  // namespace

TEST(SnapshotFormat, WrittenSnapshotReadsBackWithItsRecord) {
    test::TestZone utc("UTC");
    TempDir dir;
    const auto file = dir / "s.tmp";
    writeFixture(file);

    auto reader = SnapshotReader::Open(file, "05/03/2026 10:00:00");
    ASSERT_TRUE(reader) << reader.message();
    EXPECT_EQ((*reader)->FormatVersion(), 1);
    ASSERT_TRUE((*reader)->Made());
    const MadeRecord& made = *(*reader)->Made();
    EXPECT_EQ(made.utc, kUtc);
    EXPECT_EQ(made.zone, "Europe/Berlin");
    EXPECT_EQ(made.version, "1.0.0");
    EXPECT_EQ(made.files, std::int64_t(kFiles.size()));
    EXPECT_EQ(made.folders, 5);  // what the walk entered, twins included
    EXPECT_EQ(made.bytes, 12 + 4294967296ll + 7 + 780);
    ASSERT_EQ((*reader)->Unread().size(), 2u);
    EXPECT_EQ((*reader)->Unread()[1].put, kUnread[1].put);
    EXPECT_EQ((*reader)->Unread()[1].reason, kUnread[1].reason);
    EXPECT_EQ((*reader)->Excluded(), kExcluded);

    // Every file comes with its own Detail row, in the pass and in a large folder's chunks alike.
    auto scan = (*reader)->Folders();
    ASSERT_TRUE(scan) << scan.message();
    std::string folder;
    FolderFiles files;
    std::vector<std::string> seen;
    while (!(*scan)->AtEnd()) {
        std::size_t total = 0;
        ASSERT_TRUE((*scan)->Read(folder, files, 10, total));
        for (std::size_t i = 0; i < files.size(); ++i) seen.push_back(fileText(folder, files[i]));
    }
    EXPECT_EQ(seen.size(), 4u);  // C:\BIG\ is only counted
    EXPECT_EQ(seen[0], "C:\\|README|12|01/01/1971 00:00:00|ReadMe|33188|1000|1000");
    const std::string twins = seen[1] + "\n" + seen[2];
    EXPECT_NE(twins.find("|A.TXT|0|01/01/1971 00:00:00|a.txt|33152|1000|100"), std::string::npos) << twins;
    EXPECT_NE(twins.find("|A.TXT|4294967296|01/01/1971 00:00:00|A.txt|33188|0|0"), std::string::npos) << twins;
    EXPECT_EQ(seen[3], "C:\\DOCS\\JOHN'S\\|\xff\xfe.BIN|7|01/01/1971 00:00:00|\xff\xfe.bin|41471|65534|65534");
    EXPECT_TRUE((*reader)->CheckDigest()) << (*reader)->CheckDigest().message();

    auto big = (*reader)->LargeFolder("c:\\big\\");
    ASSERT_TRUE(big);
    ASSERT_TRUE((*big)->Read(files, 100));
    ASSERT_EQ(files.size(), 40u);
    EXPECT_EQ(fileText("", files[0]), "|F0|0|01/01/1971 00:00:00|f0|33184|0|7");

    // Twin folders share a Put: the first one's real path is kept. The lookup ignores case.
    const std::pair<const char*, std::optional<std::string>> reals[] = {
        {"C:\\", ""}, {"c:\\docs\\", "docs"}, {"C:\\DOCS\\JOHN'S\\", "docs/john's"}, {"C:\\NONE\\", std::nullopt}};
    for (const auto& [put, real] : reals) {
        auto found = (*reader)->RealFolder(put);
        ASSERT_TRUE(found) << found.message();
        EXPECT_EQ(*found, real) << put;
    }
}

// A SnapShot of the plain old schema: no record, no details, nothing to check, read as before.
TEST(SnapshotFormat, VersionZeroReadsAsBefore) {
    TempDir dir;
    const auto file = dir / "old.mdb";
    test::WriteSnapshotFile(file, {{"C:\\B\\", "Y"}, {"C:\\A\\", "X", "5", "t"}});
    ReadBack back;
    ASSERT_TRUE(readWhole(file, back));
    EXPECT_FALSE(back.made);
    EXPECT_EQ(back.folders, (std::vector<std::string>{"C:\\A\\", "C:\\B\\"}));
    EXPECT_EQ(back.files, (std::vector<std::string>{"C:\\A\\|X|5|t", "C:\\B\\|Y|1|01/01/2026 10:00:00"}));
    auto reader = SnapshotReader::Open(file, "old");
    ASSERT_TRUE(reader);
    EXPECT_EQ((*reader)->FormatVersion(), 0);
    auto real = (*reader)->RealFolder("C:\\A\\");
    ASSERT_TRUE(real);
    EXPECT_FALSE(*real);
}

TEST(SnapshotFormat, RefusesNewerFormatsAndIncompleteRecords) {
    TempDir dir;
    const auto good = dir / "good.mdb";
    writeFixture(good);
    const std::pair<const char*, StatusCode> cases[] = {
        {"PRAGMA user_version=3;", StatusCode::NewerFormat},
        {"DROP TABLE Detail;", StatusCode::Damaged},
        {"DELETE FROM Made;", StatusCode::Damaged},
        {"INSERT INTO Made SELECT * FROM Made;", StatusCode::Damaged},
        // The record's tables without the version that says what they are.
        {"PRAGMA user_version=0;", StatusCode::Damaged},
    };
    for (const auto& [sql, code] : cases) {
        const auto file = dir / "changed.mdb";
        std::filesystem::copy_file(good, file, std::filesystem::copy_options::overwrite_existing);
        exec(file, sql);
        auto reader = SnapshotReader::Open(file, "05/03/2026 10:00:00");
        ASSERT_FALSE(reader) << sql;
        EXPECT_EQ(reader.code(), code) << sql << ": " << reader.message();
        EXPECT_NE(reader.message().find("changed.mdb"), std::string::npos) << reader.message();
        if (code == StatusCode::NewerFormat) {
            EXPECT_NE(reader.message().find("made by a newer version of Quorin"), std::string::npos);
        }
    }
}

// Rows changed in ways SQLite itself can't notice: each is refused after the pass.
TEST(SnapshotFormat, ChangedRowsDontMatchTheRecord) {
    TempDir dir;
    const auto good = dir / "good.mdb";
    writeFixture(good);
    ReadBack original;
    ASSERT_TRUE(readWhole(good, original));
    const char* cases[] = {
        "UPDATE Spisok SET FileSize='13' WHERE FileName='README';",
        "UPDATE Detail SET Mode=33279 WHERE Num=1;",
        // A name's bytes moved into its neighbour field: the same bytes in all.
        "UPDATE Spisok SET FileName='READM', FileSize='E12' WHERE FileName='README';",
        // Two files swap their details: every row is still there, joined wrongly.
        "UPDATE Detail SET Num=-1 WHERE Num=1; UPDATE Detail SET Num=1 WHERE Num=2; UPDATE Detail SET Num=2 WHERE "
        "Num=-1;",
        "DELETE FROM Spisok WHERE Num=3; DELETE FROM Detail WHERE Num=3;",
        "INSERT INTO Spisok (Put,FileName,FileSize,FileLastModified) VALUES ('C:\\','NEW','1','t');"
        "INSERT INTO Detail VALUES (last_insert_rowid(),'new',0,0,0);",
        "UPDATE Folder SET Real=x'646f6358' WHERE Real=x'646f6373';",
        "DELETE FROM Unread WHERE Reason='Permission denied';",
        "INSERT INTO Excluded VALUES ('C:\\HOME\\');",
    };
    for (const char* sql : cases) {
        const auto file = dir / "changed.mdb";
        std::filesystem::copy_file(good, file, std::filesystem::copy_options::overwrite_existing);
        exec(file, sql);
        ReadBack back;
        const Status read = readWhole(file, back);
        ASSERT_FALSE(read) << sql;
        EXPECT_EQ(read.code(), StatusCode::Damaged) << sql << ": " << read.message();
        EXPECT_NE(read.message().find("changed.mdb"), std::string::npos) << read.message();
    }
    // A file without its Detail row is damage as soon as it is read.
    const auto file = dir / "nodetail.mdb";
    std::filesystem::copy_file(good, file);
    exec(file, "DELETE FROM Detail WHERE Num=1;");
    ReadBack back;
    EXPECT_EQ(readWhole(file, back).code(), StatusCode::Damaged);
}

// An index whose order is not the NOCASE order it claims (built as BINARY, then relabelled): the
// folders come out of order, and a merge would pair them wrongly. Refused in either version.
TEST(SnapshotFormat, FoldersOutOfOrderAreDamage) {
    TempDir dir;
    for (const bool withRecord : {false, true}) {
        const auto file = dir / (withRecord ? "v1.mdb" : "v0.mdb");
        if (withRecord) {
            auto writer = SnapshotWriter::Create(file, {'/', ':'});
            ASSERT_TRUE(writer);
            for (const char* put : {"C:\\B\\", "C:\\a\\", "C:\\c\\"}) ASSERT_TRUE((*writer)->Add(put, "F", 1, 0, {}));
            ASSERT_TRUE((*writer)->Finish({}));
        } else {
            test::WriteSnapshotFile(file, {{"C:\\B\\", "F"}, {"C:\\a\\", "F"}, {"C:\\c\\", "F"}});
        }
        exec(file,
             "DROP INDEX SecondaryKey; CREATE INDEX SecondaryKey ON Spisok (Put COLLATE BINARY);"
             "PRAGMA writable_schema=ON;"
             "UPDATE sqlite_master SET sql='CREATE INDEX SecondaryKey ON Spisok (Put)' WHERE name='SecondaryKey';");
        ReadBack back;
        const Status read = readWhole(file, back);
        EXPECT_EQ(read.code(), StatusCode::Damaged) << withRecord << ": " << read.message();
        EXPECT_NE(read.message().find("out of order"), std::string::npos) << read.message();
    }
}

// Copies of a SnapShot with a few bytes changed at seeded places among its live bytes: each copy is
// either refused as damaged or read back with exactly the rows written, never with others.
TEST(SnapshotFormat, DamagedBytesAreRefusedOrChangeNothing) {
    TempDir dir;
    const auto good = dir / "good.mdb";
    writeFixture(good);
    ReadBack original;
    ASSERT_TRUE(readWhole(good, original));
    // Read in the table's order, the same rows come back.
    const auto ordered = dir / "ordered.mdb";
    writeFixture(ordered, true);
    ReadBack same;
    ASSERT_TRUE(readWhole(ordered, same));
    EXPECT_EQ(same.files, original.files);
    EXPECT_EQ(same.folders, original.folders);

    for (const auto& written : {good, ordered}) {
        SCOPED_TRACE(written.filename().string());

        std::string bytes;
        {
            std::ifstream in(written, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::vector<std::size_t> live;  // most of a page of 64 KiB is zeros nothing reads
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != 0) live.push_back(i);
        ASSERT_GT(live.size(), 1000u);

        std::mt19937 random(20260305);
        int refused = 0;
        for (int copy = 0; copy < 60; ++copy) {
            std::string damaged = bytes;
            std::string where;
            for (int n = 1 + copy % 3; n > 0; --n) {
                const std::size_t at = live[random() % live.size()];
                damaged[at] = static_cast<char>(damaged[at] ^ (1 + random() % 255));
                where += " " + std::to_string(at);
            }
            const auto file = dir / "copy.mdb";
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out << damaged;
            }
            ReadBack back;
            const Status read = readWhole(file, back);
            if (!read) {
                EXPECT_TRUE(read.code() == StatusCode::Damaged || read.code() == StatusCode::NewerFormat)
                    << "bytes" << where << ": " << read.message();
                ++refused;
                continue;
            }
            EXPECT_EQ(back.files, original.files) << "bytes" << where;
            EXPECT_EQ(back.folders, original.folders) << "bytes" << where;
            EXPECT_EQ(back.unread, original.unread) << "bytes" << where;
            EXPECT_EQ(back.excluded, original.excluded) << "bytes" << where;
        }
        // The copies must have put the checks to work, not only hit bytes nothing reads.
        EXPECT_GT(refused, 20);
    }
}

// The digest's bytes are part of the format: SnapShots already written must keep matching it.
TEST(SnapshotFormat, RowDigestIsFixedOrderFreeAndKeepsFieldsApart) {
    const auto digestOf = [](auto... rows) {
        RowDigest d;
        (rows(d), ...);
        return d.value();
    };
    const auto a = [](RowDigest& d) { d.AddFile("C:\\AB\\", "C", "1", "t", FileDetail{"c", 0100644, 1000, 100}); };
    const auto b = [](RowDigest& d) { d.AddFolder("C:\\AB\\", "ab"); };
    const auto moved = [](RowDigest& d) { d.AddFile("C:\\AB\\C", "", "1", "t", FileDetail{"c", 0100644, 1000, 100}); };
    const auto unread = [](RowDigest& d) { d.AddUnread("C:\\AB\\", "ab"); };
    EXPECT_EQ(digestOf(a, b), digestOf(b, a));
    EXPECT_NE(digestOf(a), digestOf(moved));
    EXPECT_NE(digestOf(b), digestOf(unread));  // same bytes, another table
    EXPECT_EQ(digestOf(a, b), 0x4f39eb8d9f4557b5u) << std::hex << digestOf(a, b);
}
