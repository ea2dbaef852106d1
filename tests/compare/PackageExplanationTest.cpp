// Which changes the package manager explains, against a package database of dpkg's own form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "compare/PackageExplanation.h"
#include "platform/linux/DpkgPackageDatabase.h"
#include "platform/testing/FakePackageDatabase.h"
#include "tests/ScopedEnv.h"
#include "tests/TempDir.h"
#include "tests/compare/PackageFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

constexpr std::int64_t kFrom = 1780308000;  // 2026-06-01 10:00:00 UTC
// The window is two hours wide, and the fixture places its log entries relative to both ends. The
// removal logged at kTo + 1 lies just past the end and must not count.
constexpr std::int64_t kTo = kFrom + 2 * 3600;

// Members are built in declaration order, so dir exists before fixture takes paths inside it. zone
// sets TZ to kPackageZone for the whole test, so the code under test reads back the log's local
// times, which DpkgLogTime writes two hours ahead of UTC.
struct Explaining : ::testing::Test {
    TempDir dir;
    ScopedEnv zone{"TZ", kPackageZone};
    PackageFixture fixture{dir / "d", dir / "dpkg", dir / "dpkg.log"};

    Explaining() {
        fixture.WriteDrive();
        // Read as UTC, the upgrade before the window would fall inside it, the one inside after it.
        // The tool's install and then its upgrade fall inside: the upgrade, the newer, counts.
        fixture.WriteDatabase(kFrom - 30 * 60, kFrom + 90 * 60, kTo + 1);
    }
    // Joins a path below the drive root, so at("usr/bin/tool") gives root/usr/bin/tool. The cases
    // need these absolute strings because the fixture's lists name files by root plus path.
    std::string at(const char* relative) const { return (fixture.root / relative).string(); }
};

TEST_F(Explaining, EachChangeTellsItsOwnerAndWhatExplainsIt) {
    struct Case {
        const char* path;
        bool present;
        const char* package;
        bool explained;
        const char* why;
    };
    // readme and hacked are both in conf.md5sums and differ only in content, so their different
    // whys come from each file's listed checksum. The folder usr/share/conf and a file no package
    // owns get no why at all.
    const std::vector<Case> cases = {
        {"usr/bin/tool", true, "tool", true, "by package upgrade: tool 1.2-1 \u2192 1.3-1"},
        // Through the folder name dpkg lists.
        {"bin/tool", true, "tool", true, "by package upgrade: tool 1.2-1 \u2192 1.3-1"},
        // Its install is only in the rotated, compressed log.
        {"usr/lib/libz.so.9", true, "lib", true, "by package install: lib 2.0-1"},
        // The conffile's checksum comes from the status file; its upgrade was before the window.
        {"etc/conf.conf", true, "conf", false, "changed outside the package manager"},
        {"usr/share/conf/hacked", true, "conf", false, "changed outside the package manager"},
        {"usr/share/conf/readme", true, "conf", false, ""},
        {"home/notes.txt", true, "", false, ""},
        {"usr/share/conf", true, "conf", false, ""},
    };
    // reals holds each case's absolute path and then the status file, so reals.back() is dpkg's
    // own record. files pairs each path with its case's present flag by index.
    std::vector<std::string> reals;
    for (const Case& c : cases) reals.push_back(at(c.path));
    reals.push_back((fixture.admin / "status").string());
    std::vector<ChangedFile> files;
    for (std::size_t i = 0; i < cases.size(); ++i) files.push_back({reals[i], cases[i].present});
    // The status file lies in dpkg's admin folder and changed while packages changed, so it is
    // explained as a record of the package manager itself.
    files.push_back({reals.back(), true});
    // An empty path must come back with no owner and must not fail the whole call.
    files.push_back({"", true});

    DpkgPackageDatabase packages(fixture.admin, fixture.log);
    // told holds one Explanation per input file, in input order, which the index checks below rely
    // on. Logged actions within {kFrom, kTo} explain changes; conf's upgrade, half an hour before
    // kFrom, does not.
    auto told = ExplainChanges(packages, files, {kFrom, kTo});
    ASSERT_TRUE(told) << told.message();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ((*told)[i].package, cases[i].package);
        EXPECT_EQ((*told)[i].explained, cases[i].explained);
        EXPECT_EQ((*told)[i].why, cases[i].why);
    }
    // dpkg's own records, while packages changed.
    EXPECT_TRUE((*told)[cases.size()].explained);
    EXPECT_EQ((*told)[cases.size()].why, "by the package manager");
    // The entry after the status file is the empty path.
    EXPECT_EQ((*told)[cases.size() + 1].package, "");
}

TEST_F(Explaining, AFileDeletedThatItsPackageStillListsStandsOut) {
    const std::string hacked = at("usr/share/conf/hacked");
    // The file is gone from disk while conf.md5sums still lists it. A missing owned file is told
    // as changed outside the package manager, even though conf had no action in the window.
    std::filesystem::remove(hacked);
    DpkgPackageDatabase packages(fixture.admin, fixture.log);
    const std::vector<ChangedFile> files = {{hacked, false}};
    auto told = ExplainChanges(packages, files, {kFrom, kTo});
    ASSERT_TRUE(told) << told.message();
    EXPECT_EQ((*told)[0].package, "conf");
    EXPECT_EQ((*told)[0].why, "changed outside the package manager");
}

TEST_F(Explaining, WithoutTheSnapShotsMomentsOnlyOwnersAreTold) {
    DpkgPackageDatabase packages(fixture.admin, fixture.log);
    const std::string tool = at("usr/bin/tool"), conf = at("etc/conf.conf");
    const std::vector<ChangedFile> files = {{tool, true}, {conf, true}};
    // An empty window and one with no end both leave the moments unknown. Owners are still found,
    // but nothing is explained and no why is given, even for tool, whose upgrade lies inside the
    // full window.
    for (const PackageWindow& window : {PackageWindow{}, PackageWindow{kFrom, std::nullopt}}) {
        auto told = ExplainChanges(packages, files, window);
        ASSERT_TRUE(told) << told.message();
        EXPECT_EQ((*told)[0].package, "tool");
        EXPECT_EQ((*told)[1].package, "conf");
        for (const Explanation& e : *told) {
            EXPECT_FALSE(e.explained);
            EXPECT_EQ(e.why, "");
        }
    }
}

TEST(PackageActions, TextsAreExact) {
    const std::vector<std::pair<PackageAction, std::string>> texts = {
        {{PackageAction::Install, "sl", "", "5.02-1", 0}, "by package install: sl 5.02-1"},
        {{PackageAction::Upgrade, "sl", "5.02-1", "5.05-1", 0}, "by package upgrade: sl 5.02-1 \u2192 5.05-1"},
        {{PackageAction::Remove, "sl", "5.05-1", "", 0}, "by package removal: sl 5.05-1"},
        {{PackageAction::Purge, "sl", "5.05-1", "", 0}, "by package removal: sl 5.05-1"},
    };
    // Purge reads the same as Remove. Install uses only the new version and removals only the old
    // one, and the last field, the action's moment, plays no part in the text.
    for (const auto& [action, text] : texts) EXPECT_EQ(ActionText(action), text);
}

TEST(PackageDatabaseFolder, ADatabaseIsThereOnlyWithItsFileLists) {
    TempDir dir;
    // Present goes by the info subfolder that holds the file lists, so a missing admin folder
    // counts as no database.
    EXPECT_FALSE(DpkgPackageDatabase::Present(dir / "dpkg"));
    std::filesystem::create_directories(dir / "dpkg/info");
    EXPECT_TRUE(DpkgPackageDatabase::Present(dir / "dpkg"));
}

}  // namespace

namespace {

// Keeps what reaches the report of each modified file: its real path and what explains it.
class HandedOn : public CompareReport {
public:
    void SetChanges(std::string_view) override {}
    void SetDrive(std::string_view) override {}
    void SetSnapshots(std::string_view, std::string_view, std::optional<std::int64_t>,
                      std::optional<std::int64_t>) override {}
    void SetRoots(std::string_view, std::string_view) override {}
    // Only the first change of each call is kept; each call in the batch test passes exactly one
    // Change.
    void AddModified(std::span<const Change> changes) override {
        files.emplace_back(changes.front().real, changes.front().why);
    }
    void AddNotCompared(std::string_view, std::string_view) override {}
    Status GetData(char) override { return Status::Ok(); }
    void Show() override {}

    std::vector<std::pair<std::string, std::string>> files;  // real path, why
};

}  // namespace

// A drive that changed whole: the modified files are explained and handed on a batch at a time,
// every one of them, in the merge's order.
TEST(ExplainingReport, ModifiedFilesBeyondOneBatchAreAllExplainedInOrder) {
    TempDir dir;
    FakePackageDatabase packages;
    // One upgrade of tool, a minute into the window. Only files whose owner maps to tool get its
    // text.
    packages.actions.push_back({PackageAction::Upgrade, "tool", "1", "2", kFrom + 60});
    HandedOn report;
    ExplainingReport explaining(report, packages, PackageWindow{kFrom, kTo});
    // kHeldFiles plus three files forces a second, partial batch, which only Explain hands on.
    const std::size_t count = ExplainingReport::kHeldFiles + 3;
    std::vector<std::string> reals;
    for (std::size_t i = 0; i < count; ++i) {
        reals.push_back("/usr/bin/tool" + std::to_string(i));
        // Even indexes are owned by tool and odd ones by no package, so the expected why
        // alternates between the upgrade text and empty.
        if (i % 2 == 0) packages.owners[reals.back()] = "tool";
        const Change change{.path = "C:\\X", .real = reals.back(), .field = ChangeField::Size};
        explaining.AddModified({&change, 1});
    }
    EXPECT_EQ(report.files.size(), ExplainingReport::kHeldFiles) << "the first batch is handed on before the end";
    // Explain needs a ResultWriter. It explains the held remainder and hands it on, after which
    // report holds all count files in the order they were added.
    auto result = ResultWriter::Create(dir / "result.tmp");
    ASSERT_TRUE(result);
    ASSERT_TRUE(explaining.Explain(**result));
    ASSERT_EQ(report.files.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(report.files[i].first, reals[i]);
        EXPECT_EQ(report.files[i].second, i % 2 == 0 ? "by package upgrade: tool 1 \u2192 2" : "") << i;
    }
}

// A file the upgrade dropped has no owner left: the copy apt kept of the version before tells
// whose it was. Without that copy it stays unexplained.
TEST_F(Explaining, AFileAnUpgradeDroppedIsExplainedByTheVersionBefore) {
    // The test is skipped where dpkg-deb is absent, since the archive of the version before must
    // really be built.
    if (std::system("command -v dpkg-deb > /dev/null") != 0) GTEST_SKIP() << "no dpkg-deb";
    const std::filesystem::path tree = dir / "tool-1.2-1";
    // rel drops the leading slash of root, so the package tree mirrors root's absolute path under
    // tree. The built package then names the same paths as the fixture's lists.
    const std::string rel = fixture.root.string().substr(1);
    PackageFixture::Write(tree / "DEBIAN/control",
                          "Package: tool\nVersion: 1.2-1\nArchitecture: all\nMaintainer: Nobody <nobody@example.org>\n"
                          "Description: a tool\n");
    PackageFixture::Write(tree / rel / "usr/bin/tool", "tool 1.2");
    PackageFixture::Write(tree / rel / "usr/share/tool/dropped", "gone in 1.3");
    std::filesystem::create_directories(dir / "archives");
    // --root-owner-group makes root own the files in the archive. The archive's name carries
    // tool's version 1.2-1, the version before the logged upgrade.
    const std::string build = "dpkg-deb --root-owner-group --build '" + tree.string() + "' '" +
                              (dir / "archives/tool_1.2-1_all.deb").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0);

    // dropped is in the 1.2-1 archive but in no current list; never is in neither, so it stays
    // unexplained in both passes.
    const std::string dropped = at("usr/share/tool/dropped"), other = at("usr/share/tool/never");
    const std::vector<ChangedFile> files = {{dropped, false}, {other, false}};
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "archive kept" : "no archive");
        // The third argument is the folder of kept archives. dir / "none" never exists and stands
        // for no copy kept.
        DpkgPackageDatabase packages(fixture.admin, fixture.log, kept ? dir / "archives" : dir / "none");
        auto told = ExplainChanges(packages, files, {kFrom, kTo});
        ASSERT_TRUE(told) << told.message();
        EXPECT_EQ((*told)[0].package, kept ? "tool" : "");
        EXPECT_EQ((*told)[0].explained, kept);
        EXPECT_EQ((*told)[0].why, kept ? "by package upgrade: tool 1.2-1 \u2192 1.3-1" : "");
        EXPECT_EQ((*told)[1].package, "");
        EXPECT_FALSE((*told)[1].explained);
    }
}
