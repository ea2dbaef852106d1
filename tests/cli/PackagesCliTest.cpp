// Changes the package manager explains, through quorin-cli: a drive whose files a fixture package
// database owns, an upgrade and an install logged between two scans, and files edited by hand.
#include <gtest/gtest.h>

#include <ctime>

#include "RunCli.h"
#include "platform/linux/IniSettingsStore.h"
#include "tests/compare/PackageFixture.h"

using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

// Drive D is the fixture's root. The constructor scans it twice: once with the hand-written files
// as the packages had them before, and once after the fixture has rewritten the drive. That gives
// every comparison the same pair of SnapShots.
struct PackagedDrive : CliWorld {
    // This member is initialised after the CliWorld base, so `dir` already exists when the
    // fixture's three paths are built from it.
    PackageFixture fixture{dir / "d", dir / "dpkg", dir / "dpkg.log"};

    PackagedDrive() {
        // This must be set before the first Scan, because CliWorld::Start only adds --drive when
        // driveD is not empty.
        driveD = fixture.root;
        // As the packages had them before the upgrade and the install.
        PackageFixture::Write(fixture.root / "usr/bin/tool", "tool 1.2.0");
        PackageFixture::Write(fixture.root / "etc/conf.conf", "original");
        PackageFixture::Write(fixture.root / "usr/share/conf/readme", "readme");
        PackageFixture::Write(fixture.root / "usr/share/conf/hacked", "clean");
        PackageFixture::Write(fixture.root / "home/notes.txt", "old");
        Scan();
        // The whole tree is removed first, so the second SnapShot holds only what WriteDrive puts
        // there; files from the first state leave nothing behind.
        fs::remove_all(fixture.root);
        fixture.WriteDrive();
        const std::int64_t now = std::time(nullptr);
        // The database is given three moments one hour apart, centred on the current time.
        fixture.WriteDatabase(now - 3600, now, now + 3600);
        Scan();
        // This is set only after both scans, so the scans ran with Cli's default of a folder with
        // no package database. Only the comparisons read the fixture's database, log and time
        // zone. The database folder must stay at index 0, because a later test points env[0]
        // elsewhere.
        cli.env = {{"QUORIN_DPKG_ADMINDIR", fixture.admin.string()},
                   {"QUORIN_DPKG_LOG", fixture.log.string()},
                   {"TZ", kPackageZone}};
    }
    void Scan() {
        const auto r = Run({"scan", "D"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    CliRun Compare(std::vector<std::string> extra) {
        std::vector<std::string> args{"compare", "D"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
};

// Each search restarts one character after the last match, so overlapping matches are counted:
// "aa" occurs twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const std::string kUpgrade = "by package upgrade: tool 1.2-1 \u2192 1.3-1";
const std::string kOutside = "changed outside the package manager";

}  // namespace

TEST(PackagesCli, EveryFormatTellsTheOwnerAndWhatExplainsAChange) {
    PackagedDrive d;
    // Real paths make each text line begin with the fixture root, so the expected lines can be
    // built from it.
    const auto text = d.Compare({"--format", "text", "--paths", "real"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string root = d.fixture.root.string();
    EXPECT_NE(text.out.find("+ " + root + "/usr/lib/libz.so.9\tby package install: lib 2.0-1\n"), std::string::npos)
        << text.out;
    // "tool 1.2.0" is 10 bytes and the upgraded file is 8. The explanation follows the change as a
    // third tab-separated field.
    EXPECT_NE(text.out.find(root + "/usr/bin/tool\tSize changed from 10 bytes to 8 bytes\t" + kUpgrade + "\n"),
              std::string::npos)
        << text.out;
    // "original" (8 bytes) became 6 bytes. Package conf owns the file, but nothing logged explains
    // the change.
    EXPECT_NE(text.out.find(root + "/etc/conf.conf\tSize changed from 8 bytes to 6 bytes\t" + kOutside + "\n"),
              std::string::npos)
        << text.out;
    // No package owns it: the line is as it always was.
    EXPECT_NE(text.out.find(root + "/home/notes.txt\tSize changed from 3 bytes to 4 bytes\n"), std::string::npos)
        << text.out;

    const auto json = d.Compare({"--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // In JSON, an owned entry gains package, explained and a why string after its usual keys.
    EXPECT_NE(json.out.find("\"real\": \"" + root +
                            "/usr/lib/libz.so.9\", \"package\": \"lib\", \"explained\": true, \"why\": \"by package "
                            "install: lib 2.0-1\"}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(
        json.out.find("\"new\": \"6\", \"package\": \"conf\", \"explained\": false, \"why\": \"" + kOutside + "\"}"),
        std::string::npos)
        << json.out;
    // An unowned file gets package null and explained false, with no why key at all.
    EXPECT_NE(json.out.find("\"new\": \"4\", \"package\": null, \"explained\": false}"), std::string::npos) << json.out;

    const auto jsonl = d.Compare({"--format", "jsonl"});
    EXPECT_NE(jsonl.out.find("\"package\": \"tool\", \"explained\": true, \"why\": \"" + kUpgrade + "\", \"drive\""),
              std::string::npos)
        << jsonl.out;

    const auto csv = d.Compare({"--format", "csv"});
    // Asking the packages adds three columns to the CSV header, after to_real.
    EXPECT_TRUE(csv.out.starts_with("kind,path,change,real,field,old,new,to_path,to_real,package,explained,why\r\n"))
        << csv.out;
    EXPECT_NE(csv.out.find(",tool,yes," + kUpgrade + "\r\n"), std::string::npos) << csv.out;
    // The unowned row ends with an empty package, "no" and an empty why.
    EXPECT_NE(csv.out.find("/home/notes.txt,size,3,4,,,,no,\r\n"), std::string::npos) << csv.out;
}

TEST(PackagesCli, UnexplainedKeepsOnlyWhatNoPackageExplains) {
    PackagedDrive d;
    // With changes present, --exit-code makes the run end with 5.
    const auto all = d.Compare({"--exit-code"});
    EXPECT_EQ(all.exitCode, 5) << all.err;
    // The status is still 5 because unexplained changes remain, while every change a package
    // explains is dropped.
    const auto left = d.Compare({"--unexplained", "--format", "text", "--paths", "real", "--exit-code"});
    EXPECT_EQ(left.exitCode, 5) << left.err;
    EXPECT_EQ(count(left.out, "by package"), 0u) << left.out;
    EXPECT_EQ(count(left.out, "/usr/bin/tool"), 0u) << left.out;
    EXPECT_EQ(count(left.out, "/usr/lib/libz.so.9"), 0u) << left.out;
    EXPECT_NE(left.out.find("/etc/conf.conf"), std::string::npos) << left.out;
    EXPECT_NE(left.out.find("/usr/share/conf/hacked"), std::string::npos) << left.out;
    EXPECT_NE(left.out.find("/home/notes.txt"), std::string::npos) << left.out;
}

TEST(PackagesCli, TheSettingAndTheOptionsDecideWhetherToAsk) {
    PackagedDrive d;
    const auto asked = d.Compare({"--format", "json"});
    EXPECT_NE(asked.out.find("\"explained\""), std::string::npos) << asked.out;
    // Off in the settings: the output is as it was before packages were asked, unless the run asks.
    quorin::IniSettingsStore(d.dir / "config" / "Korvela Quorin" / "settings.ini")
        .WriteSetting("Settings", "Packages", "0");
    // With Packages=0 in the settings, the CSV header loses the three package columns and nothing
    // is explained.
    const auto off = d.Compare({"--format", "csv"});
    EXPECT_TRUE(off.out.starts_with("kind,path,change,real,field,old,new,to_path,to_real\r\n")) << off.out;
    EXPECT_EQ(off.out.find(kUpgrade), std::string::npos) << off.out;
    // Either option asks the packages for this run alone, even though the setting is off.
    EXPECT_NE(d.Compare({"--packages"}).out.find(kUpgrade), std::string::npos);
    EXPECT_NE(d.Compare({"--unexplained"}).out.find(kOutside), std::string::npos);
    quorin::IniSettingsStore(d.dir / "config" / "Korvela Quorin" / "settings.ini")
        .WriteSetting("Settings", "Packages", "1");
    // With the setting back on, --no-packages turns the asking off for one run.
    EXPECT_EQ(d.Compare({"--no-packages", "--format", "json"}).out.find("\"explained\""), std::string::npos);

    // Asked for where the system has no package database: said, not passed over.
    d.cli.env[0].second = (d.dir / "none").string();
    // Here env[0] points the package database at a folder that does not exist. An explicit
    // --unexplained then fails with a message and prints no report.
    const auto missing = d.Compare({"--unexplained"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("There is no package database in"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
    // Where the switch alone asks, a system without one compares as before.
    EXPECT_EQ(d.Compare({"--format", "json"}).out.find("\"explained\""), std::string::npos);
}
