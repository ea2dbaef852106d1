// SnapShots of format version 2: what the writer writes, the reader gives back whole, and a file
// whose rows break the format is refused as damaged, never read.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Sqlite.h"
#include "store/DatabaseFormat.h"
#include "store/OpenedSnapshot.h"
#include "store/RealPath.h"
#include "store/RowDigest.h"
#include "store/SnapshotReader.h"
#include "store/SnapshotWriter2.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

// Thirty-two bytes, the length of a SHA-256 digest; only the file "hashed" gets it, so the fixture
// writes both a set and an unset sha256.
const std::string kSha(32, '\x5a');
// DriveRoot() is expected to give this back even when OpenedSnapshot::Open is handed another root.
const std::string kRoot = "/mnt/\xc3\xa9t\xe9";  // real bytes, not all UTF-8

// One folder as the walk hands it to the writer: rel is its path from the drive root, with "" for
// the root itself.
struct Folder {
    std::string rel;
    std::vector<FileFacts> files;  // in the order the listing gives them
};

// Puts every field at an edge: ctime before 1970, gid at the top of uint32 and ino at the top of
// uint64. mtimeNs is offset by size so each file's time differs; file("b", 1) gets
// 1'700'000'000'123'456'790.
FileFacts file(std::string_view name, std::int64_t size) {
    FileFacts f;
    f.name = name;
    f.size = size;
    f.mtimeNs = 1'700'000'000'123'456'789 + size;
    f.ctimeNs = -5;  // before 1970
    f.mode = 0100644;
    f.uid = 1000;
    f.gid = 4294967295u;
    f.ino = 18'446'744'073'709'551'615ull;  // beyond int64: kept bit for bit
    f.links = 1;
    return f;
}

// The walk's order: "a/b" comes before "a-b" (a folder before the names that sort after its own);
// names in a folder come unsorted and are given back by their bytes.
const std::vector<Folder> kFolders = [] {
    FileFacts link = file("link", 9);
    // 0120777 carries the symlink type bits, and this is the only file that has a target.
    link.mode = 0120777;
    link.target = "../target";
    FileFacts hashed = file("hashed", 3);
    hashed.sha256 = kSha;
    hashed.links = 2;
    FileFacts odd = file("\xff\xfe.bin", 7);
    // The folders are listed in walk order, and AddFolder numbers them 1 to 5 in that order. Names
    // inside a folder are left unsorted. For example, the root's b, B, a, link come back by byte
    // value as B (0x42), a, b, link.
    return std::vector<Folder>{{"", {file("b", 1), file("B", 2), file("a", 3), link}},
                               {"B", {}},
                               {"a", {odd, hashed, file("\xc3\xa9", 0)}},
                               {"a/b", {file("x", 4)}},
                               {"a-b", {file("y", 5)}}};
}();

// Each folder is added before its files, and the id it returns tells AddFile where each file
// belongs. The side tables follow, and Finish closes the SnapShot.
void writeFixture(const std::filesystem::path& path) {
    auto writer = SnapshotWriter2::Create(path, 'D', kRoot);
    ASSERT_TRUE(writer) << writer.message();
    for (const Folder& folder : kFolders) {
        const std::int64_t id = (*writer)->AddFolder(folder.rel);
        ASSERT_GT(id, 0);
        for (const FileFacts& f : folder.files) ASSERT_TRUE((*writer)->AddFile(id, f));
    }
    ASSERT_TRUE((*writer)->AddUnread("a/secret", "Permission denied"));
    ASSERT_TRUE((*writer)->AddExcluded("D:\\TMP\\"));
    ASSERT_TRUE((*writer)->AddFingerprinted("D:\\A\\"));
    // Folder id 3 is "a", the third folder written.
    ASSERT_TRUE((*writer)->AddUnhashed(3, "locked", "Permission denied"));
    // Only time, zone and version are passed here; the counts that Made() reports later are not.
    ASSERT_TRUE((*writer)->Finish(MadeRecord{1772700000, "Europe/Berlin", "2.0.0"}));
}

// An absent target or hash prints as "-", while a present target prints with "->". An empty target
// therefore reads "->" and stays apart from no target.
std::string factsText(const FileFacts& f) {
    return std::string(f.name) + "|" + std::to_string(f.size) + "|" + std::to_string(f.mtimeNs) + "|" +
           std::to_string(f.ctimeNs) + "|" + std::to_string(f.mode) + "|" + std::to_string(f.uid) + "|" +
           std::to_string(f.gid) + "|" + std::to_string(f.ino) + "|" + std::to_string(f.links) + "|" +
           (f.target ? "->" + std::string(*f.target) : "-") + "|" + (f.sha256 ? std::string(*f.sha256) : "-");
}

// Reads every row (the files of each folder in chunks of `chunk`, or not at all when 0) and checks
// the digest; the first refusal, or Ok and what was read, one line per folder and per file.
Status readWhole(const std::filesystem::path& path, std::vector<std::string>* lines = nullptr, std::size_t chunk = 2) {
    auto reader = SnapshotReader::Open(path, "06/03/2026 10:00:00", kSnapshotFormat2);
    if (!reader) return reader.status();
    auto pass = (*reader)->RealFacts();
    if (!pass) return pass.status();
    FolderFacts folder;
    FileFactsChunk files;
    for (;;) {
        // NextFolder returns false once past the last folder, and an error status if a row is
        // refused.
        Result<bool> next = (*pass)->NextFolder(folder);
        if (!next) return next.status();
        if (!*next) break;
        if (lines) lines->push_back(std::to_string(folder.id) + " [" + folder.rel + "] " + folder.put);
        // With chunk 0 the files are never read. CheckDigest must still cover them, which is why
        // the test runs readWhole with 0.
        if (chunk == 0) continue;
        // Reads until a chunk comes back empty. With chunk 2 the root's four files arrive as 2, 2,
        // then 0.
        do {
            if (Status read = (*pass)->ReadFiles(files, chunk); !read) return read;
            EXPECT_LE(files.size(), chunk);
            for (std::size_t i = 0; i < files.size(); ++i)
                if (lines) lines->push_back("  " + factsText(files[i]));
        } while (!files.empty());
    }
    // The digest is checked only after the whole pass, so a value change that no row rule catches
    // shows up here.
    return (*reader)->CheckDigest();
}

}  // namespace

TEST(SnapshotFormat2, WrittenFactsReadBackWhole) {
    TempDir dir;
    const auto path = dir / "v2.mdb";
    writeFixture(path);

    std::vector<std::string> expected;
    // The files of each folder in byte order of their names. In "a", "hashed" (0x68) sorts before
    // 0xc3, which sorts before 0xff.
    const std::vector<std::vector<FileFacts>> sorted = {
        {kFolders[0].files[1], kFolders[0].files[2], kFolders[0].files[0], kFolders[0].files[3]},
        {},
        {kFolders[2].files[1], kFolders[2].files[2], kFolders[2].files[0]},
        {kFolders[3].files[0]},
        {kFolders[4].files[0]}};
    for (std::size_t i = 0; i < kFolders.size(); ++i) {
        // Ids 1 to 5 follow the writing order, and PutOfRel gives the stored form the reader is
        // expected to report.
        expected.push_back(std::to_string(i + 1) + " [" + kFolders[i].rel + "] " + PutOfRel('D', kFolders[i].rel));
        for (const FileFacts& f : sorted[i]) expected.push_back("  " + factsText(f));
    }
    // Chunk 2 splits the larger folders, while 100 reads every folder at once; both must give the
    // same lines.
    for (const std::size_t chunk : {std::size_t{2}, std::size_t{100}}) {
        std::vector<std::string> lines;
        ASSERT_TRUE(readWhole(path, &lines, chunk)) << readWhole(path, nullptr, chunk).message();
        EXPECT_EQ(lines, expected);
    }
    // Files passed over unread still count towards the digest.
    EXPECT_TRUE(readWhole(path, nullptr, 0));

    // "/elsewhere" differs from kRoot on purpose, so that DriveRoot() must come from the file's
    // own record.
    auto opened = OpenedSnapshot::Open(path, "06/03/2026 10:00:00", 'D', "/elsewhere", kSnapshotFormat2);
    ASSERT_TRUE(opened) << opened.message();
    EXPECT_EQ(opened->FormatVersion(), 2);
    EXPECT_EQ(opened->DriveRoot(), kRoot);  // its own record, not the caller's guess
    EXPECT_TRUE(opened->CheckDrive());
    const MadeRecord& made = *opened->Made();
    EXPECT_EQ(made.utc, 1772700000);
    EXPECT_EQ(made.zone, "Europe/Berlin");
    EXPECT_EQ(made.drive, "D");
    // 4 + 0 + 3 + 1 + 1 files over the five folders. The empty folder "B" still counts among the
    // five folders.
    EXPECT_EQ(made.files, 9);
    EXPECT_EQ(made.folders, 5);
    EXPECT_EQ(made.bytes, 1 + 2 + 3 + 9 + 7 + 3 + 0 + 4 + 5);
    SnapshotReader& rows = opened->Rows();
    ASSERT_EQ(rows.Unread2().size(), 1u);
    // The stored form is built from rel as drive letter, upper-cased names and backslashes, ending
    // in a backslash.
    EXPECT_EQ(rows.Unread2()[0].put, "D:\\A\\SECRET\\");
    EXPECT_EQ(rows.Unread2()[0].rel, "a/secret");
    EXPECT_EQ(rows.Excluded(), std::vector<std::string>{"D:\\TMP\\"});
    EXPECT_EQ(rows.Fingerprinted(), std::vector<std::string>{"D:\\A\\"});
    ASSERT_EQ(rows.Unhashed().size(), 1u);
    EXPECT_EQ(rows.Unhashed()[0].folder, 3);
    EXPECT_EQ(rows.Unhashed()[0].name, "locked");
    EXPECT_EQ(*rows.FileCount(), 9);
    EXPECT_EQ(*rows.FolderCount(), 5);
    // The passes in the stored form are not for this format yet: refused, not misread.
    EXPECT_FALSE(rows.Folders());

    // Nothing went in as text that is a name, a path or a link target.
    sqlite::Database db(path, sqlite::OpenMode::ReadOnly);
    // Counts every name, folder path, root, target or hash not stored as a blob; targets and
    // hashes may also be null. Any text value among them makes the sum non-zero.
    auto texts = db.prepare(
        "SELECT (SELECT count(*) FROM File WHERE typeof(Name)<>'blob' OR typeof(Target) NOT IN ('blob','null')"
        " OR typeof(Sha256) NOT IN ('blob','null')) + (SELECT count(*) FROM Folder WHERE typeof(Rel)<>'blob')"
        " + (SELECT count(*) FROM Made WHERE typeof(Root)<>'blob');");
    ASSERT_TRUE(texts.step());
    EXPECT_EQ(texts.integer(0), 0);
    EXPECT_EQ(db.applicationId(), kSnapshotAppId);
}

TEST(SnapshotFormat2, ReadButNoNewer) {
    TempDir dir;
    const auto path = dir / "v2.mdb";
    writeFixture(path);
    {
        // Opened with no format argument, the reader still takes format 2 and reports it.
        auto plain = SnapshotReader::Open(path, "x");
        ASSERT_TRUE(plain) << plain.message();
        EXPECT_EQ((*plain)->FormatVersion(), kSnapshotFormat2);
    }

    // Only the stored version is raised; the rows stay as written. Open must refuse the file as
    // newer and name the format in its message.
    sqlite::Database(path, sqlite::OpenMode::ReadWrite).exec("PRAGMA user_version = 3;");
    auto newer = SnapshotReader::Open(path, "x");
    ASSERT_FALSE(newer);
    EXPECT_EQ(newer.status().code(), StatusCode::NewerFormat);
    EXPECT_NE(newer.message().find("(format 3)"), std::string::npos);
}

TEST(SnapshotFormat2, DamagedRowsAreRefused) {
    struct Case {
        const char* damage;  // SQL run on a good SnapShot
        const char* why;     // in the refusal
    };
    // Some cases change only values the digest covers. Others break a rule the pass checks row by
    // row, such as order, a folder's existence, name bytes, the stored form or the set of tables.
    // Setting folder 4's rel to "a" makes it equal folder 3, which the order check refuses.
    const Case cases[] = {
        {"UPDATE File SET Size = Size + 1 WHERE Name = x'61';", "its rows don't match its record"},
        {"UPDATE Made SET Files = Files + 1;", "its rows don't match its record"},
        {"UPDATE Unhashed SET Reason = 'Busy';", "its rows don't match its record"},
        {"UPDATE File SET Target = NULL WHERE Name = CAST('link' AS BLOB);", "its rows don't match its record"},
        // a/b and a-b change places, each with its files
        {"UPDATE Folder SET Rel = CASE Id WHEN 4 THEN CAST('a-b' AS BLOB) ELSE CAST('a/b' AS BLOB) END,"
         " Put = CASE Id WHEN 4 THEN 'D:\\A-B\\' ELSE 'D:\\A\\B\\' END WHERE Id IN (4, 5);",
         "its folders are out of order"},
        {"UPDATE Folder SET Rel = CAST('a' AS BLOB), Put = 'D:\\A\\' WHERE Id = 4;", "its folders are out of order"},
        {"UPDATE File SET Folder = 9 WHERE Name = x'79';", "a file's folder is missing"},
        {"DELETE FROM Folder WHERE Id = 4;", "a file's folder is missing"},
        {"UPDATE File SET Name = CAST('a/c' AS BLOB) WHERE Name = x'61';", "a file's name is empty or holds '/'"},
        {"UPDATE File SET Name = x'' WHERE Name = x'61';", "a file's name is empty or holds '/'"},
        // Bytes unchanged, so the digest alone would not see it: a text sorts before every blob.
        {"UPDATE File SET Name = CAST(Name AS TEXT) WHERE Name = x'62';", "its files are out of order"},
        {"UPDATE Folder SET Put = 'D:\\X\\' WHERE Id = 3;", "a folder's stored form does not match its path"},
        {"UPDATE Folder SET Put = 'd:\\a\\' WHERE Id = 3;", "a folder's stored form does not match its path"},
        {"UPDATE Made SET Drive = 'E';", "a folder's stored form does not match its path"},
        {"UPDATE Folder SET Rel = CAST('a//b' AS BLOB), Put = 'D:\\A\\\\B\\' WHERE Id = 4;",
         "a folder's path is not names joined by '/'"},
        {"UPDATE Made SET Drive = NULL;", "its record of the scan names no drive letter"},
        {"DELETE FROM Made;", "its record of the scan is missing"},
        {"DROP TABLE Unhashed;", "its format and its tables don't agree"},
        {"CREATE TABLE Spisok (Put TEXT);", "its format and its tables don't agree"},
    };
    // Each case gets a fresh directory and fixture, so earlier damage never carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        TempDir dir;
        const auto path = dir / "v2.mdb";
        writeFixture(path);
        sqlite::Database(path, sqlite::OpenMode::ReadWrite).exec(c.damage);
        // The default chunk of 2 reads every row, so both the checks during the pass and the
        // digest after it get their chance.
        const Status read = readWhole(path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.code(), StatusCode::Damaged);
        EXPECT_NE(read.message().find(std::string("it is damaged (") + c.why + ")"), std::string::npos)
            << read.message();
    }
}

// Each case breaks, at write time, a rule the reader refuses to read.
TEST(SnapshotFormat2, WriterRefusesWhatItsReaderWould) {
    struct Case {
        const char* name;
        std::function<void(SnapshotWriter2&)> give;
        const char* why;
    };
    const Case cases[] = {
        {"folders out of order",
         [](SnapshotWriter2& w) {
             w.AddFolder("");
             w.AddFolder("a-b");
             // "a-b" given before "a/b" is refused, because walk order puts a folder before names
             // that sort after its own.
             w.AddFolder("a/b");
         },
         "the folders did not come in the order of their paths"},
        {"a folder twice",
         [](SnapshotWriter2& w) {
             w.AddFolder("a");
             // A repeated path gets the same reason as a wrong order, so the order the writer asks
             // for is strict.
             w.AddFolder("a");
         },
         "the folders did not come in the order of their paths"},
        {"a path with an empty name", [](SnapshotWriter2& w) { w.AddFolder("a/"); },
         "a folder's path is not names joined by '/'"},
        {"a file before its folder", [](SnapshotWriter2& w) { w.AddFile(1, file("x", 1)); },
         "a file's folder was not given"},
        {"a name with a slash", [](SnapshotWriter2& w) { w.AddFile(w.AddFolder(""), file("x/y", 1)); },
         "a file's name is empty or holds '/'"},
        {"an empty name", [](SnapshotWriter2& w) { w.AddFile(w.AddFolder(""), file("", 1)); },
         "a file's name is empty or holds '/'"},
        {"the same name twice",
         [](SnapshotWriter2& w) {
             const std::int64_t id = w.AddFolder("");
             w.AddFile(id, file("x", 1));
             // No writer rule catches this case; the message comes from the database's unique
             // constraint on a folder's names.
             w.AddFile(id, file("x", 2));
         },
         "UNIQUE constraint failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto writer = SnapshotWriter2::Create(dir / "v2.tmp", 'D', "/");
        ASSERT_TRUE(writer) << writer.message();
        // The Add calls' own results are not checked. Each case expects the refusal to surface at
        // Finish with its reason.
        c.give(**writer);
        const Status finished = (*writer)->Finish(MadeRecord{});
        ASSERT_FALSE(finished);
        EXPECT_NE(finished.message().find(c.why), std::string::npos) << finished.message();
    }
}

// The digest's bytes are part of the format (store/FORMATS.md gives this check value).
TEST(SnapshotFormat2, RowDigestIsFixedAndTellsNullFromEmpty) {
    FileFacts f = file("c", 1);
    f.ino = 7;
    f.gid = 100;
    f.mtimeNs = 1'000'000'000;
    f.ctimeNs = 2'000'000'000;
    // One folder and one file, fed through the format 2 digest calls.
    const auto digestOf = [](const FileFacts& facts) {
        RowDigest d;
        d.AddFolder2(1, "ab", "C:\\AB\\");
        d.AddFile2(1, facts);
        return d.value();
    };
    FileFacts empty = f;
    // An empty target must hash differently from no target at all.
    empty.target = "";
    EXPECT_NE(digestOf(f), digestOf(empty));
    // A fixed value, so any change to the digest's byte layout fails here.
    EXPECT_EQ(digestOf(f), 0xda7bc7a5d6cd093du) << std::hex << digestOf(f);
}
