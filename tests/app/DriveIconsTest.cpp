#include <gtest/gtest.h>

#include "app/DriveIcons.h"
#include "resources/Resources.h"

using namespace quorin;

TEST(DriveIconKey, GivesTheImageOfEachDriveType) {
    const struct {
        int type;
        const char* key;
    } cases[] = {{0, "drive"}, {1, "floppy"}, {2, "drive"}, {3, "network"}, {4, "cd"},
                 {5, "drive"}, {6, ""},       {-1, ""},     {99, ""}};
    for (const auto& c : cases) EXPECT_EQ(DriveIconKey(c.type), QString::fromLatin1(c.key)) << "type " << c.type;
}

TEST(DriveIconKey, EveryKeyHasAPictureAndTheEmptyKeyNone) {
    for (const char* key : {"drive", "floppy", "network", "cd"})
        EXPECT_FALSE(DriveIcon(QString::fromLatin1(key)).pixmap(16, 16).isNull()) << key;
    EXPECT_TRUE(DriveIcon(QString()).isNull());
    EXPECT_FALSE(SnapshotRowIcon().pixmap(16, 16).isNull());
}

TEST(Pictures, EveryReportPictureIsBuiltIn) {
    for (const char* path : {pictures::kFolderClosed, pictures::kFolderClosedLight, pictures::kFolderOpenLight,
                             pictures::kFolderOpen, pictures::kDocument, pictures::kPlainFile, pictures::kProgram,
                             pictures::kIconFile})
        EXPECT_FALSE(QIcon(QString::fromLatin1(path)).pixmap(16, 16).isNull()) << path;
}
