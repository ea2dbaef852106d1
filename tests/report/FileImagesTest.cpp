/*
 * Tests how a file name becomes an image key, how FileImages adds to ReportImages from an icon
 * source only on demand, and the eight built-in pictures that ReportImages starts with.
 */
#include <gtest/gtest.h>

#include "report/FileImages.h"
#include "report/ReportImages.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using quorin::test::CountingIcons;

// The key is "f" plus the name from its last dot, dot included. A name without a dot, or an empty
// one, gets the plain-file key.
TEST(FileImages, KeyIsTheTailFromTheLastDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"NOTEPAD.EXE", "f.EXE"}, {"ARCHIVE.TAR.GZ", "f.GZ"},   {".PROFILE", "f.PROFILE"},
        {"README.", "f."},        {"MAKEFILE", "fcustom.vorn"}, {"", "fcustom.vorn"},
    };
    for (auto [name, key] : cases) EXPECT_EQ(FileImageKey(name), key) << name;
}

TEST(FileImages, OnlyAKeyTheListLacksIsLookedUpAndOnlyAFoundIconIsKept) {
    ReportImages images;
    // This source finds an icon only for .GZ; asked counts lookups by extension.
    CountingIcons icons({".GZ"});
    FileImages files(images, icons);
    struct Case {
        const char* name;
        const char* shown;
        int lookups;  // of the name's extension so far
    };
    // In order: each row sees what the rows before it left in the image list.
    const Case cases[] = {
        {"NOTEPAD.EXE", "f.EXE", 0},     {"SETUP.EXE", "f.EXE", 0},        {"FAVICON.ICO", "f.ICO", 0},
        {"MAKEFILE", "fcustom.vorn", 0}, {"ARCHIVE.TAR.GZ", "f.GZ", 1},    {"OTHER.GZ", "f.GZ", 1},
        {".PROFILE", "fcustom.vorn", 1}, {"X.PROFILE", "fcustom.vorn", 2}, {"README.", "fcustom.vorn", 1},
    };
    // EXE and ICO are built in and never looked up. GZ is looked up once and then kept, while
    // PROFILE is asked again each time because nothing was found.
    for (const auto& c : cases) {
        EXPECT_EQ(images.KeyOf(files.ImageFor(c.name)), c.shown) << c.name;
        const std::string key = FileImageKey(c.name);
        const int asked = key == kPlainFileKey ? 0 : icons.asked[key.substr(1)];
        EXPECT_EQ(asked, c.lookups) << c.name;
    }
    EXPECT_EQ(images.count(), 9);  // the eight, and f.GZ
    // The built-ins take indexes 1 to 8, so the first added key gets 9; IndexOf gives 0 for an
    // unknown key.
    EXPECT_EQ(images.IndexOf("f.GZ"), 9);
}

TEST(ReportImages, EightPicturesInTheirOrderWithTheirKeys) {
    ReportImages images;
    ASSERT_EQ(images.count(), 8);
    EXPECT_EQ(images.IndexOf("fcustom.vorn"), kPlainFile);
    EXPECT_EQ(images.IndexOf("f.EXE"), kProgram);
    EXPECT_EQ(images.IndexOf("f.ICO"), kIconFile);
    EXPECT_EQ(images.IndexOf("f.exe"), 0);  // keys hold the stored, upper-case extension
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(images.Pixmap(i).size(), QSize(16, 16)) << i;
    // A selected folder shows the lighter picture.
    const QIcon closed = images.FolderIcon(false);
    EXPECT_EQ(closed.pixmap(16, QIcon::Selected).toImage(), images.Pixmap(kClosedFolderSelected).toImage());
    EXPECT_EQ(images.FolderIcon(true).pixmap(16, QIcon::Normal).toImage(), images.Pixmap(kOpenFolder).toImage());
}
