// The merge fed through its seam: folders, details and records given directly, so every kind of
// record can be set without writing SnapShot tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "compare/ChangeTexts.h"
#include "compare/SnapshotMerge.h"
#include "platform/testing/FakeOwnerNames.h"
#include "platform/testing/MemorySettingsStore.h"
#include "tests/TempDir.h"
#include "tests/compare/FakeCompareSinks.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// One file row. Size "1" and a fixed modified text are the defaults, so rows that differ only in
// name hold the same facts. An empty real makes File report the row as not detailed. 0100644 is a
// regular file with rw-r--r--.
struct Row {
    std::string name = {}, size = "1", modified = "01/07/2026 12:00:00";
    std::string real = {};  // empty: not detailed
    std::uint32_t mode = 0100644, uid = 0, gid = 0;
};

// put is the stored folder path. real is the folder below the mount; when it is absent no real
// path can be built (see RealPathsJoinMountFolderAndRealName).
struct FolderRows {
    std::string put;
    std::optional<std::string> real = {};
    std::vector<Row> rows = {};
};

// Serves folders and rows exactly in the order the test lists them, with no sorting. Each case
// must therefore list them in the order the merge expects from SnapshotStore input.
class MemoryInput : public MergeInput {
public:
    MemoryInput(SnapshotRecords records, std::vector<FolderRows> folders)
        : records_(std::move(records)), folders_(std::move(folders)) {}

    const SnapshotRecords& Records() const override { return records_; }
    Result<std::int64_t> FolderCount() override { return std::int64_t(folders_.size()); }
    // The first call lands on folder 0 and each later call on the next one, so Next must come
    // before any Folder or File call. It resets the file cursor. With no folders the first Next
    // already leaves AtEnd true.
    Status Next() override {
        folder_ = started_ ? folder_ + 1 : 0;
        started_ = true;
        file_ = 0;
        return Status::Ok();
    }
    bool AtEnd() const override { return folder_ >= folders_.size(); }
    // Not bounds-checked: Folder, FileCount, RealFolder and File are valid only while AtEnd is
    // false.
    std::string_view Folder() const override { return folders_[folder_].put; }
    std::size_t FileCount() const override { return folders_[folder_].rows.size(); }
    const std::optional<std::string>& RealFolder() const override { return folders_[folder_].real; }
    // Tests AtEnd first, so it may be called after the last folder without indexing past the
    // vector.
    bool FilesAtEnd() const override { return AtEnd() || file_ >= folders_[folder_].rows.size(); }
    SnapshotFile File() const override {
        const Row& r = folders_[folder_].rows[file_];
        // A row counts as detailed exactly when it has a real name; the detail carries that name
        // with mode, uid and gid.
        SnapshotFile f{r.name, r.size, r.modified, !r.real.empty(), {}};
        f.detail = {r.real, r.mode, r.uid, r.gid};
        return f;
    }
    Status NextFile() override {
        ++file_;
        return Status::Ok();
    }
    // Returns whatever the test put in digest, which is how a damaged SnapShot is imitated.
    Status CheckDigest() override { return digest; }

    Status digest = Status::Ok();

private:
    SnapshotRecords records_;
    std::vector<FolderRows> folders_;
    std::size_t folder_ = 0, file_ = 0;
    bool started_ = false;
};

// Extends FakeReport with what the merge passes but the base keeps no record of. It stores one
// real path per file and each change as raw "field old > new" text, and it keeps the not-compared
// entries that the base drops.
class RecordingReport : public FakeReport {
public:
    explicit RecordingReport(const SnapshotStore& store) : FakeReport(store) {}
    void AddModified(std::span<const Change> changes) override {
        FakeReport::AddModified(changes);
        // Reads front(), so each call is taken to carry at least one change. The real path of the
        // first change stands for the whole file.
        reals.emplace_back(changes.front().real);
        for (const Change& c : changes)
            records.push_back(std::string(FieldName(c.field)) + " " + std::string(c.oldValue) + " > " +
                              std::string(c.newValue));
    }
    void AddNotCompared(std::string_view put, std::string_view reason) override {
        notCompared.emplace_back(put, reason);
    }
    std::vector<std::string> reals;    // one per file
    std::vector<std::string> records;  // "field old > new", one per change
    std::vector<std::pair<std::string, std::string>> notCompared;
};

// Everything a test checks, copied out of the report and the result file, because both disappear
// when Merge returns.
struct Outcome {
    CompareOutcome outcome;
    std::set<std::string> added, deleted;  // path, or path=real when the real path is known
    std::vector<Modified> modified;
    std::vector<std::string> modifiedReal;
    std::vector<std::string> records;
    int modifiedFiles = 0;
    std::vector<std::pair<std::string, std::string>> notCompared;
};

// Runs one merge in a fresh temporary store. The settings are the defaults read from an empty
// settings store, and the WorkContext is empty, with no stop flag or yield. Real paths are built
// from mount, the folder's real path and the real name.
Outcome Merge(MemoryInput& older, MemoryInput& newer, const std::string& mount = "/mnt/d") {
    TempDir dir;
    SnapshotStore store{dir / "Data"};
    RecordingReport report(store);
    FakeProgress progress;
    MemorySettingsStore settingsStore;
    const CompareSettings settings = CompareSettings::Read(settingsStore);
    WorkContext work;
    FakeOwnerNames owners;
    Outcome out;
    {
        // The block closes the writer before the reader opens the same result.tmp.
        auto writer = ResultWriter::Create(dir / "result.tmp");
        EXPECT_TRUE(writer) << writer.message();
        out.outcome = MergeSnapshots(older, newer, **writer, {settings, report, progress, work, owners, mount});
        // On a stop or failure the result is neither finished nor read, and the returned sets stay
        // empty.
        if (out.outcome.kind != CompareOutcome::Completed) return out;
        EXPECT_TRUE((*writer)->Finish());
    }
    auto reader = ResultReader::Open(dir / "result.tmp");
    // Read like FakeReport::GetData, but a stored real path is appended after "=", for example
    // "C:\\README=/mnt/d/readme". This lets a case check both paths at once.
    for (auto [table, set] : {std::pair{ResultTable::New, &out.added}, std::pair{ResultTable::Deleted, &out.deleted}}) {
        std::vector<std::string> folders;
        EXPECT_TRUE((*reader)->ForEachFolder(table, [&](std::string_view put) {
            folders.emplace_back(put);
            return true;
        }));
        for (const auto& folder : folders) {
            auto files = (*reader)->Files(table, folder);
            for (const ResultFile& file : files.value())
                set->insert(folder + file.name + (file.real.empty() ? "" : "=" + file.real));
        }
    }
    out.modified = report.modified;
    out.modifiedReal = report.reals;
    out.records = report.records;
    out.modifiedFiles = report.modifiedFiles;
    out.notCompared = report.notCompared;
    return out;
}

// Records with a made record carrying the zone. Records built from a name alone, like {"A"}, have
// no made record; the cases call these older SnapShots.
SnapshotRecords Made(const std::string& name, const std::string& zone) {
    SnapshotRecords r{name, MadeRecord{}, {}, {}};
    r.made->zone = zone;
    return r;
}

}  // namespace

// Each case runs a separate merge and compares added and deleted as sets, but modified and
// notCompared as vectors, in the order the merge reported them.
TEST(MergeRecords, ChangeSets) {
    struct Case {
        const char* what;
        SnapshotRecords olderRecords, newerRecords;
        std::vector<FolderRows> older, newer;
        std::set<std::string> added, deleted;
        std::vector<Modified> modified;
        std::vector<std::pair<std::string, std::string>> notCompared;
    };
    // Identical on both sides, so it never shows as a change; where it stands, only whether its
    // folder exists on each side matters.
    const Row plain{"F"};
    const Case cases[] = {
        {"older SnapShots compare as before",
         {"A"},
         {"B"},
         {{"C:\\A\\", {}, {{"X"}, {"Y"}}}},
         {{"C:\\A\\", {}, {{"X", "2"}, {"Z"}}}},
         {"C:\\A\\Z"},
         {"C:\\A\\Y"},
         {{"C:\\A\\X", "Size changed from 1 byte to 2 bytes"}},
         {}},
        {"unread in the older: nothing new below it",
         {"A", {}, {{"C:\\HOME\\", "Permission denied"}}, {}},
         {"B"},
         {{"C:\\", {}, {plain}}},
         {{"C:\\", {}, {plain}},
          {"C:\\HOME\\", {}, {plain}},
          {"C:\\HOME\\X\\", {}, {plain}},
          {"C:\\HOMER\\", {}, {plain}}},
         {"C:\\HOMER\\F"},
         {},
         {},
         {{"C:\\HOME\\", "could not be read in the SnapShot A: Permission denied"}}},
        {"unread in the newer: nothing deleted below it",
         {"A"},
         {"B", {}, {{"C:\\home\\", "Input/output error"}}, {}},
         {{"C:\\HOME\\", {}, {plain}}},
         {},
         {},
         {},
         {},
         {{"C:\\home\\", "could not be read in the SnapShot B: Input/output error"}}},
        // Left out by the user's own list both times: passed over, and not listed.
        {"excluded between the scans, in both lists once",
         {"A", {}, {}, {"C:\\TMP\\"}},
         {"B", {}, {}, {"C:\\TMP\\", "C:\\TMP\\X\\"}},
         {{"C:\\TMP\\", {}, {plain}}},
         {{"C:\\TMP\\X\\", {}, {plain}}},
         {},
         {},
         {},
         {}},
        {"excluded from both scans and unread in one is listed with both reasons",
         {"A", {}, {{"C:\\TMP\\", "Permission denied"}}, {"C:\\TMP\\"}},
         {"B", {}, {}, {"C:\\TMP\\"}},
         {{"C:\\TMP\\", {}, {plain}}},
         {},
         {},
         {},
         {},
         {{"C:\\TMP\\", "could not be read in the SnapShot A: Permission denied; excluded from both scans"}}},
        {"one of two twins re-created unchanged",
         {"A"},
         {"B"},
         {{"C:\\D\\", "d", {{"M", "1", "01/07/2026 12:00:00", "m"}, {"M", "2", "02/07/2026 12:00:00", "M"}}}},
         {{"C:\\D\\", "d", {{"M", "2", "02/07/2026 12:00:00", "M"}, {"M", "1", "01/07/2026 12:00:00", "m"}}}},
         {},
         {},
         {},
         {}},
        {"twins of older SnapShots pair identical rows first",
         {"A"},
         {"B"},
         {{"C:\\D\\", {}, {{"M", "1"}, {"M", "2"}}}},
         {{"C:\\D\\", {}, {{"M", "2"}, {"M", "3"}}}},
         {},
         {},
         {{"C:\\D\\M", "Size changed from 1 byte to 3 bytes"}},
         {}},
        {"a case rename is one file gone and one come",
         {"A"},
         {"B"},
         {{"C:\\", "", {{"README", "1", "01/07/2026 12:00:00", "readme"}}}},
         {{"C:\\", "", {{"README", "1", "01/07/2026 12:00:00", "README"}}}},
         {"C:\\README=/mnt/d/README"},
         {"C:\\README=/mnt/d/readme"},
         {},
         {}},
        {"chmod only",
         {"A"},
         {"B"},
         {{"C:\\", "", {{"F", "1", "01/07/2026 12:00:00", "f", 0100644}}}},
         {{"C:\\", "", {{"F", "1", "01/07/2026 12:00:00", "f", 0104777}}}},
         {},
         {},
         {{"C:\\F", "Permissions changed from rw-r--r-- to rwsrwxrwx"}},
         {}},
        {"chown only",
         {"A"},
         {"B"},
         {{"C:\\", "", {{"F", "1", "01/07/2026 12:00:00", "f", 0100644, 0, 0}}}},
         {{"C:\\", "", {{"F", "1", "01/07/2026 12:00:00", "f", 0100644, 65534, 65534}}}},
         {},
         {},
         {{"C:\\F", "Owner changed from root:root to nobody:nogroup"}},
         {}},
        {"zone change only: the same moment is no change",
         Made("A", "Europe/Berlin"),
         Made("B", "America/New_York"),
         {{"C:\\", {}, {{"SAME", "1", "01/07/2026 18:00:00"}, {"MOVED", "1", "01/07/2026 18:00:00"}}}},
         {{"C:\\", {}, {{"SAME", "1", "01/07/2026 12:00:00"}, {"MOVED", "1", "01/07/2026 13:00:00"}}}},
         {},
         {},
         {{"C:\\MOVED", "File last modified changed from 01/07/2026 18:00:00 to 01/07/2026 13:00:00"}},
         {}},
        {"one zone: another time is a change",
         Made("A", "Europe/Berlin"),
         Made("B", "Europe/Berlin"),
         {{"C:\\", {}, {{"F", "1", "01/07/2026 18:00:00"}}}},
         {{"C:\\", {}, {{"F", "1", "01/07/2026 12:00:00"}}}},
         {},
         {},
         {{"C:\\F", "File last modified changed from 01/07/2026 18:00:00 to 01/07/2026 12:00:00"}},
         {}},
        {"locale change only: the same moment is no change, a change keeps the stored texts",
         Made("A", "Europe/Helsinki"),
         Made("B", "Europe/Helsinki"),
         {{"C:\\", {}, {{"SAME", "1", "04.03.2024 05.06.07"}, {"MOVED", "1", "04.03.2024 05.06.07"}}}},
         {{"C:\\", {}, {{"SAME", "1", "04/03/2024 05:06:07"}, {"MOVED", "1", "04/03/2024 05:06:08"}}}},
         {},
         {},
         {{"C:\\MOVED", "File last modified changed from 04.03.2024 05.06.07 to 04/03/2024 05:06:08"}},
         {}},
        {"zone and locale changed together",
         Made("A", "Europe/Berlin"),
         Made("B", "America/New_York"),
         {{"C:\\", {}, {{"SAME", "1", "01-07-2026 18.00.00"}, {"MOVED", "1", "01-07-2026 18.00.00"}}}},
         {{"C:\\", {}, {{"SAME", "1", "01/07/2026 12:00:00"}, {"MOVED", "1", "01/07/2026 18:00:00"}}}},
         {},
         {},
         {{"C:\\MOVED", "File last modified changed from 01-07-2026 18.00.00 to 01/07/2026 18:00:00"}},
         {}},
        {"older SnapShots: another separator alone is no change, another time is",
         {"A"},
         Made("B", "Europe/Helsinki"),
         {{"C:\\", {}, {{"SAME", "1", "04.03.2024 05.06.07"}, {"MOVED", "1", "04/03/2024 05:06:07"}}}},
         {{"C:\\", {}, {{"SAME", "1", "04/03/2024 05:06:07"}, {"MOVED", "1", "04/03/2024 05:07:06"}}}},
         {},
         {},
         {{"C:\\MOVED", "File last modified changed from 04/03/2024 05:06:07 to 04/03/2024 05:07:06"}},
         {}},
        {"texts that are no date-time are compared as they are",
         {"A"},
         {"B"},
         {{"C:\\", {}, {{"ODD", "1", "04.03.2024 05.06.07"}, {"BAD", "1", "31.02.2024 05.06.07"}}}},
         {{"C:\\", {}, {{"ODD", "1", "04/03/2024 05.06.07 "}, {"BAD", "1", "31/02/2024 05:06:07"}}}},
         {},
         {},
         {{"C:\\ODD", "File last modified changed from 04.03.2024 05.06.07 to 04/03/2024 05.06.07 "},
          {"C:\\BAD", "File last modified changed from 31.02.2024 05.06.07 to 31/02/2024 05:06:07"}},
         {}},
    };
    // Fresh inputs for every case: MemoryInput takes its arguments by value, so the table itself
    // is never changed.
    for (const Case& c : cases) {
        MemoryInput older(c.olderRecords, c.older), newer(c.newerRecords, c.newer);
        const Outcome out = Merge(older, newer);
        // ASSERT ends the test at the first case that does not complete, and names that case.
        ASSERT_EQ(out.outcome.kind, CompareOutcome::Completed) << c.what << ": " << out.outcome.message;
        EXPECT_EQ(out.added, c.added) << c.what;
        EXPECT_EQ(out.deleted, c.deleted) << c.what;
        EXPECT_EQ(out.modified, c.modified) << c.what;
        EXPECT_EQ(out.notCompared, c.notCompared) << c.what;
    }
}

// A file's changes come together as values, so the report counts files, not rows; twins share a
// stored path and are still two files.
TEST(MergeRecords, AFileHandsOnAllItsChangesAsValuesAtOnce) {
    MemoryInput older({"A"},
                      {{"C:\\", "", {{"F", "1", "01/07/2026 12:00:00", "f", 0100644, 0, 0}, {"G", "5", "", "g"}}},
                       {"C:\\D\\", {}, {{"M", "1"}, {"M", "2"}}}});
    MemoryInput newer(
        {"B"}, {{"C:\\", "", {{"F", "2", "02/07/2026 12:00:00", "f", 0100755, 65534, 65534}, {"G", "6", "", "g"}}},
                {"C:\\D\\", {}, {{"M", "3"}, {"M", "4"}}}});
    const Outcome out = Merge(older, newer);
    ASSERT_EQ(out.outcome.kind, CompareOutcome::Completed) << out.outcome.message;
    // Four files (F, G and both twins) carry seven changes between them: F has four changes, G has
    // one and each twin has one.
    EXPECT_EQ(out.modifiedFiles, 4);
    // One entry per file, in the order of the merge; the twins' entries are empty because their
    // folder's real path was not recorded.
    EXPECT_EQ(out.modifiedReal, (std::vector<std::string>{"/mnt/d/f", "/mnt/d/g", "", ""}));
    EXPECT_EQ(out.records, (std::vector<std::string>{
                               "size 1 > 2",
                               "modified 01/07/2026 12:00:00 > 02/07/2026 12:00:00",
                               "permissions rw-r--r-- > rwxr-xr-x",
                               "owner root:root > nobody:nogroup",
                               "size 5 > 6",
                               "size 1 > 3",
                               "size 2 > 4",
                           }));
    EXPECT_EQ(out.modified, (std::vector<Modified>{
                                {"C:\\F", "Size changed from 1 byte to 2 bytes"},
                                {"C:\\F", "File last modified changed from 01/07/2026 12:00:00 to 02/07/2026 12:00:00"},
                                {"C:\\F", "Permissions changed from rw-r--r-- to rwxr-xr-x"},
                                {"C:\\F", "Owner changed from root:root to nobody:nogroup"},
                                {"C:\\G", "Size changed from 5 bytes to 6 bytes"},
                                {"C:\\D\\M", "Size changed from 1 byte to 3 bytes"},
                                {"C:\\D\\M", "Size changed from 2 bytes to 4 bytes"},
                            }));
}

// Each case gives the same X, Y and Z folders the same real folder. X has grown and is modified, Y
// is only in the older side and is deleted, and Z is only in the newer side and is added. Each of
// the three kinds of result must therefore carry the same real path.
TEST(MergeRecords, RealPathsJoinMountFolderAndRealName) {
    const Row f{"A.TXT", "1", "01/07/2026 12:00:00", "a.txt"};
    Row grown = f;
    grown.size = "2";
    const struct {
        std::string mount;
        std::optional<std::string> folder;
        std::string expected;
    } cases[] = {
        {"/mnt/d", "docs/x", "/mnt/d/docs/x/a.txt"},
        {"/mnt/d/", "", "/mnt/d/a.txt"},
        {"/", "", "/a.txt"},
        {"/", {}, ""},  // the SnapShot did not record the folder
        {"", "docs", ""},
    };
    // A trailing slash on the mount gives one slash, not two. An absent folder or an empty mount
    // gives no real path at all.
    for (const auto& c : cases) {
        MemoryInput older({"A"}, {{"C:\\X\\", c.folder, {f}}, {"C:\\Y\\", c.folder, {f}}});
        MemoryInput newer({"B"}, {{"C:\\X\\", c.folder, {grown}}, {"C:\\Z\\", c.folder, {f}}});
        const Outcome out = Merge(older, newer, c.mount);
        // Nothing is appended when no real path is expected, matching how Merge writes paths
        // without one.
        const std::string suffix = c.expected.empty() ? "" : "=" + c.expected;
        EXPECT_EQ(out.added, std::set<std::string>{"C:\\Z\\A.TXT" + suffix}) << c.mount;
        EXPECT_EQ(out.deleted, std::set<std::string>{"C:\\Y\\A.TXT" + suffix}) << c.mount;
        EXPECT_EQ(out.modifiedReal, std::vector<std::string>{c.expected}) << c.mount;
    }
}

// damaged 0 damages the older side and 1 the newer, so each side's CheckDigest must be able to
// fail the comparison on its own.
TEST(MergeRecords, ADigestThatDoesNotAddUpFailsTheComparison) {
    for (int damaged = 0; damaged < 2; ++damaged) {
        MemoryInput older({"A"}, {{"C:\\", {}, {{"F"}}}}), newer({"B"}, {{"C:\\", {}, {{"F", "2"}}}});
        (damaged ? newer : older).digest = Status::Fail(StatusCode::Damaged, "The SnapShot B is damaged");
        // Merge returns before reading the result, so only the kind and code of the outcome are
        // checked.
        const Outcome out = Merge(older, newer);
        EXPECT_EQ(out.outcome.kind, CompareOutcome::Failed);
        EXPECT_EQ(out.outcome.code, StatusCode::Damaged);
    }
}
