/*
 * Checks that each drive type number maps to an icon key, that every key gives a drawable picture,
 * and that every picture path the windows use is built in and draws.
 */
#include <gtest/gtest.h>

#include <QSvgRenderer>
#include "app/DriveIcons.h"

#include "resources/Pictures.h"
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

// The windows take every picture's path from one table; each must be built in and draw.
TEST(Pictures, EveryPictureTheWindowsAskForIsBuiltIn) {
    InitResources();
    for (const char* path : pictures::kAll) {
        const QString picture = QString::fromLatin1(path);
        EXPECT_TRUE(QSvgRenderer(picture).isValid()) << path;
        EXPECT_FALSE(QIcon(picture).pixmap(16, 16).isNull()) << path;
    }
}
