// Which folders may hold SnapShots, judged on real folders with real owners and modes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/FolderTrust.h"
#include "tests/TempDir.h"
#include "tests/Unprivileged.h"

using namespace quorin;
using namespace quorin::test;
namespace fs = std::filesystem;

// Each case gives a fresh Data folder an owner and mode, then expects CheckFolderTrusted to accept
// it or refuse with the exact reason; cases that chown need root and are skipped otherwise.
TEST(FolderTrust, OnlyTheUserOrRootMayWriteTheFolder) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* refusal;  // "" when trusted
        bool needsRoot;
    };
    // Sets only the mode, so the folder keeps the owner the test runs as.
    const auto mode = [](mode_t m) { return [m](const fs::path& p) { ::chmod(p.c_str(), m); }; };
    // chown must succeed, or the case would judge a folder with the wrong owner.
    const auto owned = [](uid_t uid, gid_t gid, mode_t m) {
        return [=](const fs::path& p) {
            ASSERT_EQ(::chown(p.c_str(), uid, gid), 0);
            ::chmod(p.c_str(), m);
        };
    };
    const std::vector<Case> cases{
        {"the user's own", mode(0755), "", false},
        {"the user's alone", mode(0700), "", false},
        {"writable by every user", mode(0777), "every user can write in it", false},
        {"sticky and writable by every user, as /tmp", mode(01777), "every user can write in it", false},
        {"another user's", owned(kNobody, kNobody, 0755), "it belongs to nobody, not to root", true},
        {"a shared group may write", owned(0, kNobody, 0775), "the members of group nogroup can write in it", true},
        // root's group is root's own private group, as a user's is on Debian.
        {"the user's private group may write", owned(0, 0, 0775), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !RunsAsRoot()) continue;
        TempDir dir;
        const fs::path folder = dir / "Data";
        fs::create_directories(folder);
        c.make(folder);
        const Status trusted = CheckFolderTrusted(folder);
        // An empty refusal text marks a case expected to be trusted.
        if (*c.refusal == '\0') {
            EXPECT_TRUE(trusted) << trusted.message();
        } else {
            EXPECT_EQ(trusted.message(),
                      "The folder " + folder.string() + " can't be trusted with SnapShots: " + c.refusal);
        }
    }
}

TEST(FolderTrust, RootsFoldersServeEveryUser) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directories(dir / "Data");
    ::chmod((dir / "Data").c_str(), 0755);
    // The lambda yields 0 only when the folder is trusted, and 0 is what the test expects back.
    const int refused = RunUnprivileged([&] { return CheckFolderTrusted(dir / "Data") ? 0 : 1; });
    EXPECT_EQ(refused, 0);
}

// A permissive umask never makes a folder others can write.
TEST(FolderTrust, FoldersWeMakeAreOpenToNoOneElse) {
    TempDir dir;
    // With umask 0, whatever mode bits a creator asks for survive, so the modes checked below come
    // from MakeFolders itself.
    const mode_t old = ::umask(0);
    const Status made = MakeFolders(dir / "home" / "Data" / "C", kFolderReadableByAll);
    const Status cache = MakeFolders(dir / "cache" / "Korvela Quorin" / "C", kFolderPrivate);
    ::umask(old);
    // The old umask is already restored, so an ASSERT leaving early cannot leak umask 0 into later
    // tests.
    ASSERT_TRUE(made) << made.message();
    ASSERT_TRUE(cache) << cache.message();
    struct stat st {};
    for (const char* folder : {"home", "home/Data", "home/Data/C"}) {
        ASSERT_EQ(::stat((dir / folder).c_str(), &st), 0);
        // Masking with 07777 keeps the permission, set-ID and sticky bits and drops the file-type
        // bits, so each level made, not only the last, must be exactly 0755.
        EXPECT_EQ(st.st_mode & 07777, 0755u) << folder;
    }
    // Only the last level of the private kind is checked, and it must be 0700.
    ASSERT_EQ(::stat((dir / "cache" / "Korvela Quorin" / "C").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    dir.write("file", "x");
    // A regular file where a folder should go must be reported by name, not taken for the folder.
    const Status inTheWay = MakeFolders(dir / "file", kFolderReadableByAll);
    EXPECT_EQ(inTheWay.message(),
              "Can't create folder " + (dir / "file").string() + ": a file of that name is in the way");
}
