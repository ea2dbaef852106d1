#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include "platform/qt/HelpWindow.h"
#include "platform/qt/PropertiesDialog.h"
#include "platform/qt/QtShell.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

QStringList Labels(const PropertyRows& rows) {
    QStringList labels;
    for (const auto& row : rows) labels << row.first;
    return labels;
}

QString Value(const PropertyRows& rows, const QString& label) {
    for (const auto& row : rows)
        if (row.first == label) return row.second;
    return {};
}

}  // namespace

TEST(HelpTopic, NamesPageAndAnchor) {
    const struct {
        const char* topic;
        const char* page;
        const char* anchor;
    } cases[] = {{"Help.chm", "Help.html", ""},
                 {"Help.chm::/Help.html#Settings", "Help.html", "Settings"},
                 {"Help.chm::/Help.html#Report", "Help.html", "Report"},
                 {"Help.chm::/Other.html", "Other.html", ""},
                 {"Help.chm::/#Report", "Help.html", "Report"}};
    for (const auto& c : cases) {
        const HelpLocation where = ParseHelpTopic(QString::fromLatin1(c.topic));
        EXPECT_EQ(where.page, QString::fromLatin1(c.page)) << c.topic;
        EXPECT_EQ(where.anchor, QString::fromLatin1(c.anchor)) << c.topic;
    }
}

TEST(HelpWindow, ShowsTheBuiltInPageAtItsTopicAndClosesWithTheProgram) {
    HelpWindow help;
    help.Initialize();
    help.ShowTopic(kHelpReportTopic, nullptr);
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_EQ(help.window()->source().fragment(), QStringLiteral("Report"));
    const QString text = help.window()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("The Trace Report"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Settings")));

    help.ShowTopic(kHelpDefaultTopic, nullptr);
    EXPECT_TRUE(help.window()->source().fragment().isEmpty());
    help.CloseAll();
    EXPECT_FALSE(help.window()->isVisible());
    help.End();
    EXPECT_EQ(help.window(), nullptr);
}

TEST(ShellTarget, AddressesKeepTheirSchemeAndPathsBecomeFiles) {
    const struct {
        const char* target;
        const char* scheme;
    } cases[] = {{"https://www.korvela.example/quorin", "https"},
                 {"mailto:support@korvela.example", "mailto"},
                 {"/home/user/My File.txt", "file"},
                 {"C:\\WINDOWS\\", "file"},
                 {"relative/name", "file"}};
    for (const auto& c : cases)
        EXPECT_EQ(ShellTargetUrl(QString::fromLatin1(c.target)).scheme(), QString::fromLatin1(c.scheme)) << c.target;
    EXPECT_EQ(ShellTargetUrl(QStringLiteral("/home/user/My File.txt")).toLocalFile(),
              QStringLiteral("/home/user/My File.txt"));
}

TEST(Properties, OfAFileAFolderAndAMissingPath) {
    TempDir dir;
    const auto file = dir.write("notes.txt", "12345");
    const PropertyRows fileRows = PathPropertyRows(file);
    EXPECT_EQ(Labels(fileRows), QStringList({"Path", "Kind", "Size", "Modified", "Owner", "Permissions"}));
    EXPECT_EQ(Value(fileRows, QStringLiteral("Kind")), QStringLiteral("File"));
    EXPECT_TRUE(Value(fileRows, QStringLiteral("Size")).startsWith(QStringLiteral("5 bytes")));
    EXPECT_EQ(Value(fileRows, QStringLiteral("Permissions")).size(), 9);
    EXPECT_TRUE(Value(fileRows, QStringLiteral("Owner")).contains(QLatin1Char(':')));  // user:group, as the report
    // Read as the report's Modified tab reads them, set-user-ID included.
    std::filesystem::permissions(file, std::filesystem::perms(04755));
    EXPECT_EQ(Value(PathPropertyRows(file), QStringLiteral("Permissions")), QStringLiteral("rwsr-xr-x"));

    const PropertyRows folderRows = PathPropertyRows(dir.path());
    EXPECT_EQ(Value(folderRows, QStringLiteral("Kind")), QStringLiteral("Folder"));
    EXPECT_FALSE(Labels(folderRows).contains(QStringLiteral("Size")));

    EXPECT_EQ(Labels(PathPropertyRows(dir / "gone")), QStringList({"Path", "Kind"}));
    EXPECT_EQ(Value(PathPropertyRows(dir / "gone"), QStringLiteral("Kind")), QStringLiteral("Not found"));
}

TEST(Properties, OfAReadyDriveShowSpaceAndOfOneNotReadyOnlyItsState) {
    TempDir dir;
    const Drive ready{'E', kDriveFixed, true, "data", dir.path()};
    const PropertyRows rows = DrivePropertyRows(ready);
    EXPECT_EQ(Value(rows, QStringLiteral("Drive")), QStringLiteral("E:"));
    EXPECT_EQ(Value(rows, QStringLiteral("Label")), QStringLiteral("data"));
    EXPECT_FALSE(Value(rows, QStringLiteral("Type")).isEmpty());
    EXPECT_TRUE(Labels(rows).contains(QStringLiteral("Free space")));
    const auto space = ReadDriveSpace(ready);
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->total, 0);
    EXPECT_LE(space->free, space->total);

    const Drive notReady{'F', kDriveCdRom, false, "", dir / "none"};
    EXPECT_EQ(Labels(DrivePropertyRows(notReady)), QStringList({"Drive", "Mount point", "State"}));
    EXPECT_FALSE(ReadDriveSpace(notReady).has_value());
}
