#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "report/RealPath.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

// A drive D rooted at a temporary tree whose names are in mixed case, as a real disk holds them.
struct Tree {
    TempDir dir;
    std::filesystem::path root = dir / "d";
    std::vector<Drive> drives;

    Tree() {
        for (const char* file : {"Docs/Report.txt", "Docs/.hidden", "Pair/note.txt", "Pair/Note.txt", "Exact/README",
                                 "Exact/readme", "John's/letter.doc", "\xc3\xa9t\xc3\xa9/x", "Kinds/SAME",
                                 "Kinds/same/inner", "Back\\slash/a\\b.txt", "Back/other", "Back\\slash/\\lead"})
            dir.write("d/" + std::string(file), "x");
        std::filesystem::create_directory_symlink(root / "Docs", root / "Docs" / "link");
        Drive d;
        d.letter = 'D';
        d.ready = true;
        d.mountPoint = root;
        drives.push_back(d);
    }
};

}  // namespace

TEST(RealPath, ResolvesEachNameExactFirstThenTheFirstCaseInsensitiveMatch) {
    Tree tree;
    const struct {
        const char* stored;
        std::optional<std::string> real;  // relative to the drive's root
    } cases[] = {
        {"D:\\DOCS\\REPORT.TXT", "Docs/Report.txt"},
        {"D:\\DOCS\\", "Docs"},
        {"D:\\", ""},
        {"d:\\docs\\", "Docs"},
        {"D:\\DOCS\\.HIDDEN", "Docs/.hidden"},
        // Two names that differ only in case and neither exact: the first in byte order.
        {"D:\\PAIR\\NOTE.TXT", "Pair/Note.txt"},
        // An exact match wins over an earlier case-insensitive one.
        {"D:\\EXACT\\readme", "Exact/readme"},
        {"D:\\JOHN'S\\LETTER.DOC", "John's/letter.doc"},
        // Only ASCII letters fold: an upper-cased name keeps its other bytes.
        {"D:\\\xc3\xa9T\xc3\xa9\\X", "\xc3\xa9t\xc3\xa9/x"},
        {"D:\\\xc3\x89T\xc3\x89\\X", std::nullopt},
        // A folder name finds the folder, a file name the file, when both spellings exist.
        {"D:\\KINDS\\SAME\\INNER", "Kinds/same/inner"},
        {"D:\\KINDS\\SAME", "Kinds/SAME"},
        // Links are files, as the walker records them: never a folder to pass through.
        {"D:\\DOCS\\LINK", "Docs/link"},
        {"D:\\DOCS\\LINK\\REPORT.TXT", std::nullopt},
        {"D:\\DOCS\\GONE.TXT", std::nullopt},
        // Names holding a backslash: a folder "Back\slash" beside a folder "Back", a file "a\b.txt".
        {"D:\\BACK\\SLASH\\A\\B.TXT", "Back\\slash/a\\b.txt"},
        {"D:\\BACK\\SLASH\\", "Back\\slash"},
        {"D:\\BACK\\SLASH\\\\LEAD", "Back\\slash/\\lead"},
        {"D:\\BACK\\OTHER", "Back/other"},
        {"D:\\BACK\\SLASH\\A", std::nullopt},
        {"D:\\DOCS\\REPORT.TXT\\", std::nullopt},
        {"D:\\PAIR", std::nullopt},
        // Names no listing gives can't climb out of the drive or take two steps at once.
        {"D:\\..\\", std::nullopt},
        {"D:\\DOCS\\..\\DOCS\\", std::nullopt},
        {"D:\\DOCS/REPORT.TXT", std::nullopt},
        {"D:\\DOCS\\\\REPORT.TXT", std::nullopt},
        {"D:\\\\", std::nullopt},
        {"D:", std::nullopt},
        {"D:DOCS\\", std::nullopt},
        {"", std::nullopt},
        {"Q:\\DOCS\\", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto real = RealPath(c.stored, tree.drives);
        if (!c.real) {
            EXPECT_EQ(real, std::nullopt);
        } else {
            ASSERT_TRUE(real.has_value());
            EXPECT_EQ(*real, c.real->empty() ? tree.root : tree.root / *c.real);
        }
    }
}

TEST(RealPath, FindsNothingOnADriveThatIsNotReady) {
    Tree tree;
    ASSERT_TRUE(RealPath("D:\\DOCS\\", tree.drives));
    // A mount point that is not mounted now is an empty folder of another drive.
    tree.drives[0].ready = false;
    EXPECT_EQ(RealPath("D:\\DOCS\\", tree.drives), std::nullopt);
    EXPECT_EQ(RealPath("D:\\", tree.drives), std::nullopt);

    tree.drives[0].ready = true;
    std::filesystem::remove_all(tree.root);
    EXPECT_EQ(RealPath("D:\\", tree.drives), std::nullopt);
}

TEST(RealPath, ExistsAsTakesAFolderForAFolderAndALinkAsItself) {
    Tree tree;
    const struct {
        const char* relative;
        bool wantFolder, exists;
    } cases[] = {
        {"Docs/Report.txt", false, true}, {"Docs/Report.txt", true, false}, {"Docs", true, true},
        {"Docs", false, false},           {"Docs/link", false, true},       {"Docs/link", true, false},
        {"Docs/gone.txt", false, false},  {"Docs/gone.txt", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExistsAs(tree.root / c.relative, c.wantFolder), c.exists) << c.relative << " " << c.wantFolder;
}
