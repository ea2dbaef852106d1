#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/qt/FolderNotifier.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

// The folder and the folders in it, those made after the watch began too: a file made, renamed
// or removed in any of them is told. A root that is not there is no error.
TEST(FolderNotifier, TellsChangesInTheRootAndTheFoldersInIt) {
    TempDir dir;
    const auto root = dir / "Data";
    auto notifier = MakeFolderNotifier();
    QSignalSpy changed(notifier.get(), &FolderNotifier::FolderChanged);
    notifier->Watch(root);  // not there yet
    std::filesystem::create_directories(root / "C");
    notifier->Watch(root);
    dir.write("Data/C/made.tmp", "x");
    ASSERT_TRUE(changed.wait(5000));

    std::filesystem::create_directory(root / "D");
    ASSERT_TRUE(changed.wait(5000));
    changed.clear();
    dir.write("Data/D/later.tmp", "x");
    ASSERT_TRUE(changed.wait(5000));
    changed.clear();
    std::filesystem::rename(root / "D" / "later.tmp", root / "D" / "later.db");
    ASSERT_TRUE(changed.wait(5000));
}
