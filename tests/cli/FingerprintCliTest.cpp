// Fingerprints of file content through quorin-cli, as a user runs it: what a scan records under the
// Fingerprint list, and what a comparison makes of it. A change of content must be told even when
// the size and the modified time were put back, and nothing that did not happen may be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "RunCli.h"
#include "platform/linux/IniSettingsStore.h"
#include "store/SnapshotStore.h"
#include "tests/Unprivileged.h"
#include "tests/scan/SnapshotRows.h"

using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

struct Drive : CliWorld {
    Drive() {
        driveD = dir / "d";
        // Open to others, for the cases that scan as nobody.
        fs::permissions(dir.path(), fs::perms::all);
        fs::create_directories(driveD / "etc");
    }
    std::string Scan(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"scan", "D"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }
    fs::path Snapshot(const std::string& name) const {
        return quorin::SnapshotStore(home / "Data").SnapshotPath('D', name);
    }
    fs::path at(const char* relative) const { return driveD / relative; }
};

void write(const fs::path& file, std::string_view content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// Writes new content and puts the modified time back, as `touch -r` does.
void rewriteKeepingDate(const fs::path& file, std::string_view content) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    write(file, content);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

std::string hex(const std::string& bytes) {
    std::string out;
    char b[3];
    for (const char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(c));
        out += b;
    }
    return out;
}

// What another program says the file's SHA-256 is.
std::string sha256sum(const fs::path& file) {
    FILE* p = ::popen(("sha256sum '" + file.string() + "'").c_str(), "r");
    if (!p) return {};
    char digest[65] = {};
    const std::size_t n = std::fread(digest, 1, 64, p);
    ::pclose(p);
    return std::string(digest, n);
}

// The change lines of a text report (new, deleted, modified, moved).
std::string changes(const std::string& out) {
    std::string kept;
    std::size_t at = 0;
    for (std::size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string line = out.substr(at, nl - at + 1);
        if (line.starts_with("+ ") || line.starts_with("- ") || line.starts_with("* ") || line.starts_with("> "))
            kept += line;
    }
    return kept;
}

}  // namespace

// The files under the list get the SHA-256 of their whole content, read in several reads for a large
// one; files elsewhere, links and FIFOs get none, and the list in force is recorded.
TEST(FingerprintCli, AScanRecordsTheContentOfTheFilesUnderTheList) {
    Drive s;
    write(s.at("etc/abc.conf"), "abc");
    write(s.at("etc/empty"), "");
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 4096);
    write(s.at("etc/deep/large.bin"), large);
    write(s.at("outside.txt"), "abc");
    fs::create_symlink("abc.conf", s.at("etc/link"));
    ASSERT_EQ(::mkfifo(s.at("etc/pipe").c_str(), 0644), 0);  // opened, the scan would wait for a writer

    const auto scanned = s.Run({"scan", "D", "--fingerprint", s.at("etc").string()});
    ASSERT_EQ(scanned.exitCode, 0) << scanned.err;
    const std::string made = scanned.out.substr(0, scanned.out.find('\n'));
    // The summary counts the files read for fingerprints and their bytes.
    EXPECT_NE(scanned.err.find(", 3 files hashed (3.0 MiB)"), std::string::npos) << scanned.err;
    const Facts2 facts = ReadFacts2(s.Snapshot(made));
    const auto sha = [&](const char* rel, const char* name) {
        const Facts2::File* f = facts.find(rel, name);
        return f && f->sha256 ? hex(*f->sha256) : std::string("none");
    };
    EXPECT_EQ(sha("etc", "abc.conf"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha("etc", "empty"), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha("etc/deep", "large.bin"), sha256sum(s.at("etc/deep/large.bin")));
    EXPECT_EQ(sha("", "outside.txt"), "none");
    EXPECT_EQ(sha("etc", "link"), "none");
    EXPECT_EQ(sha("etc", "pipe"), "none");
    EXPECT_EQ(facts.fingerprinted, std::vector<std::string>{"D:\\ETC\\"});
    EXPECT_TRUE(facts.unhashed.empty());

    // The Fingerprint section of the settings does the same as the option, for every run.
    quorin::IniSettingsStore(s.dir / "config" / "Korvela Quorin" / "settings.ini")
        .WriteSetting("Fingerprint", "file1", "D:\\ETC\\DEEP\\");
    const Facts2 listed = ReadFacts2(s.Snapshot(s.Scan()));
    EXPECT_EQ(listed.fingerprinted, std::vector<std::string>{"D:\\ETC\\DEEP\\"});
    ASSERT_TRUE(listed.find("etc/deep", "large.bin")->sha256);
    EXPECT_FALSE(listed.find("etc", "abc.conf")->sha256);

    const auto refused = s.Run({"scan", "D", "--fingerprint", "relative/folder"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("relative/folder is not a folder of any drive"), std::string::npos) << refused.err;
}

namespace {

struct Case {
    const char* name;
    std::function<void(Drive&)> before;  // the tree of the first scan
    std::function<void(Drive&)> between;
    std::string expected;  // change lines of `quorin-cli compare D`
    std::vector<std::string> firstList = {"--fingerprint", "ETC"}, secondList = {"--fingerprint", "ETC"};
    std::string notCompared = {};  // a line the report's folders not compared must hold
    bool asNobody = false;
};

}  // namespace

TEST(FingerprintCli, ContentChangesAreToldAndNothingElse) {
    const Case cases[] = {
        {"same size, date put back", [](Drive& s) { write(s.at("etc/app.conf"), "port=80"); },
         [](Drive& s) { rewriteKeepingDate(s.at("etc/app.conf"), "port=81"); },
         "* D:\\ETC\\APP.CONF\tContent changed, size and date kept\n"},
        {"content and size changed", [](Drive& s) { write(s.at("etc/app.conf"), "port=80"); },
         [](Drive& s) { rewriteKeepingDate(s.at("etc/app.conf"), "port=8080"); },
         "* D:\\ETC\\APP.CONF\tSize changed from 7 bytes to 9 bytes\n* D:\\ETC\\APP.CONF\tContent changed\n"},
        {"a copy of itself in its place", [](Drive& s) { write(s.at("etc/app.conf"), "port=80"); },
         [](Drive& s) {
             fs::copy_file(s.at("etc/app.conf"), s.at("etc/copy"));
             rewriteKeepingDate(s.at("etc/copy"), "port=80");
             struct stat st {};
             ASSERT_EQ(::stat(s.at("etc/app.conf").c_str(), &st), 0);
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, s.at("etc/copy").c_str(), times, 0), 0);
             fs::rename(s.at("etc/copy"), s.at("etc/app.conf"));
         },
         ""},
        {"the file entered the list, edited",
         [](Drive& s) { write(s.at("etc/app.conf"), "port=80"); },
         [](Drive& s) { rewriteKeepingDate(s.at("etc/app.conf"), "port=81"); },
         "",
         {}},
        {"the file left the list, edited",
         [](Drive& s) { write(s.at("etc/app.conf"), "port=80"); },
         [](Drive& s) { rewriteKeepingDate(s.at("etc/app.conf"), "port=81"); },
         "",
         {"--fingerprint", "ETC"},
         {}},
        {"a file that can't be read",
         [](Drive& s) { write(s.at("etc/secret"), "key"); },
         [](Drive& s) {
             rewriteKeepingDate(s.at("etc/secret"), "kez");
             fs::permissions(s.at("etc/secret"), fs::perms::none);
         },
         // The new permissions are told; the content, which could not be read, is not compared.
         "* D:\\ETC\\SECRET\tPermissions changed from rw-r--r-- to ---------\n",
         {"--fingerprint", "ETC"},
         {"--fingerprint", "ETC"},
         "D:\\ETC\\SECRET\tcontent unreadable in the SnapShot ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive s;
        c.before(s);
        if (c.asNobody) {
            fs::create_directories(s.home);
            fs::create_directories(s.dir / "config");
            fs::permissions(s.home, fs::perms::all);
            fs::permissions(s.dir / "config", fs::perms::all);
            s.cli.asNobody = true;
        }
        const auto list = [&](std::vector<std::string> args) {
            for (std::string& a : args)
                if (a == "ETC") a = s.at("etc").string();
            return args;
        };
        const std::string first = s.Scan(list(c.firstList));
        c.between(s);
        const std::string second = s.Scan(list(c.secondList));
        const auto r = s.Run({"compare", "D", first, second});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(changes(r.out), c.expected) << r.out;
        if (c.notCompared.empty())
            EXPECT_EQ(r.out.find("not compared"), std::string::npos) << r.out;
        else
            EXPECT_NE(r.out.find(c.notCompared), std::string::npos) << r.out;

        const auto json = s.Run({"compare", "D", first, second, "--format", "json"});
        EXPECT_EQ(json.exitCode, 0) << json.err;
        const bool content = c.expected.find("Content changed") != std::string::npos;
        EXPECT_EQ(json.out.find("\"field\": \"content\"") != std::string::npos, content) << json.out;
        const auto lines = s.Run({"compare", "D", first, second, "--format", "jsonl"});
        EXPECT_EQ(lines.out.find("\"field\": \"content\"") != std::string::npos, content) << lines.out;
        // Every output tells the content change the text does, in the same words; JSON lines carry
        // the field alone, as they do for every change.
        const auto csv = s.Run({"compare", "D", first, second, "--format", "csv"});
        for (const std::string sentence : {"Content changed\n", "Content changed, size and date kept\n"}) {
            const std::string said = sentence.substr(0, sentence.size() - 1);
            const bool told = c.expected.find("\t" + sentence) != std::string::npos;
            EXPECT_EQ(json.out.find("\"change\": \"" + said + "\"") != std::string::npos, told) << json.out;
            EXPECT_EQ(csv.out.find("," + said + ",") != std::string::npos ||
                          csv.out.find(",\"" + said + "\",") != std::string::npos,
                      told)
                << csv.out;
        }
    }
}

// A rescan reads only what may have changed: a file whose inode, size and times are all the same
// keeps its fingerprint unread (nobody, who can't read it, still gets it), while an edit whose date
// was put back moved the status-change time and is read again. --rehash reads everything.
TEST(FingerprintCli, ARescanReadsOnlyWhatMayHaveChanged) {
    if (!RunsAsRoot()) GTEST_SKIP() << "telling a kept fingerprint from a read one needs a file nobody can't read";
    Drive s;
    write(s.at("etc/kept"), "same");
    fs::permissions(s.at("etc/kept"), fs::perms::owner_read | fs::perms::owner_write);
    write(s.at("etc/edited"), "port=80");
    const std::vector<std::string> list{"--fingerprint", s.at("etc").string()};
    const std::string first = s.Scan(list);
    rewriteKeepingDate(s.at("etc/edited"), "port=81");

    // From here on the scans run as nobody, who is given the Data folder and the settings.
    for (const fs::path& folder : {s.home, s.dir / "config"}) {
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    }
    s.cli.asNobody = true;
    const std::string second = s.Scan(list);
    const Facts2 kept = ReadFacts2(s.Snapshot(second));
    ASSERT_TRUE(kept.find("etc", "kept")->sha256);
    EXPECT_EQ(kept.find("etc", "kept")->sha256, ReadFacts2(s.Snapshot(first)).find("etc", "kept")->sha256);
    EXPECT_TRUE(kept.unhashed.empty());
    const auto r = s.Run({"compare", "D", first, second});
    EXPECT_EQ(changes(r.out), "* D:\\ETC\\EDITED\tContent changed, size and date kept\n") << r.out << r.err;

    const Facts2 reread = ReadFacts2(s.Snapshot(s.Scan({"--fingerprint", s.at("etc").string(), "--rehash"})));
    EXPECT_FALSE(reread.find("etc", "kept")->sha256);
    ASSERT_EQ(reread.unhashed.size(), 1u);
    EXPECT_EQ(reread.unhashed[0].name, "kept");
    EXPECT_EQ(reread.unhashed[0].reason, "Permission denied");
}
