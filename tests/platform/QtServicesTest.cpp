#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "platform/qt/HelpWindow.h"
#include "platform/qt/PropertiesDialog.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/VisibleString.h"
#include "platform/testing/FakeOwnerNames.h"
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

// The help window as a user's tools find it.
QTextBrowser* HelpOnScreen() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("helpWindow") && widget->isVisible())
            return qobject_cast<QTextBrowser*>(widget);
    return nullptr;
}

// Where the view should start for the anchor: its block's top, or as far as the page scrolls.
int AnchorTop(QTextBrowser& browser, const QString& anchor) {
    QTextDocument* page = browser.document();
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                const int top = qRound(page->documentLayout()->blockBoundingRect(block).top());
                return std::min(top, browser.verticalScrollBar()->maximum());
            }
    ADD_FAILURE() << "no anchor " << anchor.toStdString();
    return -1;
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

// The window manager shows and maximises the window after the page was set, and each new width
// lays the page out anew: the anchor's block must still be at the top, for a window just opened
// and for one already open.
TEST(HelpWindow, ShowsTheAnchorsBlockAtTheTopOnceLaidOut) {
    HelpWindow help;
    help.ShowTopic(kHelpSettingsTopic, nullptr);
    QTextBrowser* browser = HelpOnScreen();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    QTest::qWait(50);
    const int settingsTop = AnchorTop(*browser, QStringLiteral("Settings"));
    EXPECT_GT(settingsTop, 0);
    EXPECT_EQ(browser->verticalScrollBar()->value(), settingsTop);

    browser->resize(420, 300);  // as a window manager's maximise would, later
    QTest::qWait(50);
    EXPECT_EQ(browser->verticalScrollBar()->value(), AnchorTop(*browser, QStringLiteral("Settings")));

    help.ShowTopic(kHelpReportTopic, nullptr);
    QTest::qWait(50);
    EXPECT_EQ(browser->verticalScrollBar()->value(), AnchorTop(*browser, QStringLiteral("Report")));

    // Once the user scrolls, a new size leaves the view where the user put it.
    const QPointF at(10, 10);
    QWheelEvent up(at, browser->viewport()->mapToGlobal(at), {}, {0, 120 * 100}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(browser->viewport(), &up);
    const int userAt = browser->verticalScrollBar()->value();
    ASSERT_LT(userAt, AnchorTop(*browser, QStringLiteral("Report")));
    browser->resize(500, 320);
    QTest::qWait(50);
    EXPECT_EQ(browser->verticalScrollBar()->value(), userAt);

    help.ShowTopic(kHelpDefaultTopic, nullptr);
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    help.End();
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
    FakeOwnerNames owners;
    owners.users[::geteuid()] = "anna";
    owners.groups[::getegid()] = "staff";
    const auto file = dir.write("notes.txt", "12345");
    const PropertyRows fileRows = PathPropertyRows(file, owners);
    EXPECT_EQ(Labels(fileRows), QStringList({"Path", "Kind", "Size", "Modified", "Owner", "Permissions"}));
    EXPECT_EQ(Value(fileRows, QStringLiteral("Kind")), QStringLiteral("File"));
    EXPECT_TRUE(Value(fileRows, QStringLiteral("Size")).startsWith(QStringLiteral("5 bytes")));
    EXPECT_EQ(Value(fileRows, QStringLiteral("Permissions")).size(), 9);
    EXPECT_EQ(Value(fileRows, QStringLiteral("Owner")), QStringLiteral("anna:staff"));  // user:group, as the report
    // Read as the report's Modified tab reads them, set-user-ID included.
    std::filesystem::permissions(file, std::filesystem::perms(04755));
    EXPECT_EQ(Value(PathPropertyRows(file, owners), QStringLiteral("Permissions")), QStringLiteral("rwsr-xr-x"));
    // To the second, however close the next one is.
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 999000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(Value(PathPropertyRows(file, owners), QStringLiteral("Modified")),
              QLocale().toString(QDateTime::fromSecsSinceEpoch(1700000000), QStringLiteral("dd/MM/yyyy HH:mm:ss")));

    const PropertyRows folderRows = PathPropertyRows(dir.path(), owners);
    EXPECT_EQ(Value(folderRows, QStringLiteral("Kind")), QStringLiteral("Folder"));
    EXPECT_FALSE(Labels(folderRows).contains(QStringLiteral("Size")));

    // The entry itself: a link to a folder is a link, with a size of its own.
    std::filesystem::create_directory_symlink(dir.path(), dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(Value(PathPropertyRows(dir / "link", owners), QStringLiteral("Kind")), QStringLiteral("Symbolic link"));
    EXPECT_TRUE(Labels(PathPropertyRows(dir / "link", owners)).contains(QStringLiteral("Size")));
    // ... and names what it points to, even where nothing is.
    EXPECT_EQ(Value(PathPropertyRows(dir / "link", owners), QStringLiteral("Target")),
              VisibleString(dir.path().native()));
    std::filesystem::create_symlink("../nowhere", dir / "dangling");
    EXPECT_EQ(Value(PathPropertyRows(dir / "dangling", owners), QStringLiteral("Target")),
              QStringLiteral("../nowhere"));
    EXPECT_FALSE(Labels(fileRows).contains(QStringLiteral("Target")));
    EXPECT_EQ(Value(PathPropertyRows(dir / "fifo", owners), QStringLiteral("Kind")), QStringLiteral("Special file"));

    EXPECT_EQ(Labels(PathPropertyRows(dir / "gone", owners)), QStringList({"Path", "Kind"}));
    EXPECT_EQ(Value(PathPropertyRows(dir / "gone", owners), QStringLiteral("Kind")), QStringLiteral("Not found"));

    // The shell's dialog names owners with the names it was handed.
    QtShell shell([] {
        auto names = std::make_unique<FakeOwnerNames>();
        names->users[::geteuid()] = "bob";
        names->groups[::getegid()] = "wheel";
        return names;
    });
    shell.ShowProperties(file);
    QWidget* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmProperties") && w->isVisible()) dialog = w;
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("bob:wheel"))) << texts.join(QLatin1Char('|')).toStdString();
    dialog->close();
}

TEST(Properties, OfAReadyDriveShowSpaceAndOfOneNotReadyOnlyItsState) {
    TempDir dir;
    const Drive ready{'E', kDriveFixed, true, "data", dir.path()};
    const PropertyRows rows = DrivePropertyRows(ready);
    EXPECT_EQ(Value(rows, QStringLiteral("Drive")), QStringLiteral("E:"));
    EXPECT_EQ(Value(rows, QStringLiteral("Label")), QStringLiteral("data"));
    // Unlabelled: the drive list's name for it is its mount point, never shown as a label.
    for (const std::string& volumeName : {dir.path().string(), std::string()})
        EXPECT_EQ(Value(DrivePropertyRows(Drive{'E', kDriveFixed, true, volumeName, dir.path()}), "Label"), "None")
            << volumeName;
    EXPECT_FALSE(Value(rows, QStringLiteral("Type")).isEmpty());
    EXPECT_TRUE(Labels(rows).contains(QStringLiteral("Free space")));
    const auto space = ReadDriveSpace(ready);
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->total, 0);
    EXPECT_LE(space->free, space->total);

    const Drive notReady{'F', kDriveCdRom, false, "", dir / "none"};
    EXPECT_EQ(Labels(DrivePropertyRows(notReady)), QStringList({"Drive", "Mount point", "State"}));
    EXPECT_EQ(Value(DrivePropertyRows(notReady), QStringLiteral("State")), QStringLiteral("Not mounted"));
    Drive mountedNotReady = notReady;
    mountedNotReady.mounted = true;
    EXPECT_EQ(Value(DrivePropertyRows(mountedNotReady), QStringLiteral("State")), QStringLiteral("Not ready"));
    EXPECT_FALSE(ReadDriveSpace(notReady).has_value());
}

// A box belongs to our window in front, and stays above our windows only: with another window in
// front (here a tool window, which owns no box) it goes to the window of ours last in front.
TEST(Messages, ABoxBelongsToOurWindowInFrontAndNeverStaysOnTopOfOtherPrograms) {
    QtMessages messages;
    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(FrontWindow(), &main);

    QDialog modal(&main);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    modal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
    EXPECT_EQ(FrontWindow(), &modal);
    modal.hide();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    QWidget other(nullptr, Qt::Tool);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(FrontWindow(), &main);

    for (const MessageIcon icon : {MessageIcon::Information, MessageIcon::Question, MessageIcon::Error}) {
        const auto box =
            MakeMessageBox(MessageRequest{kAppTitle, QStringLiteral("Scan completed"), icon}, FrontWindow());
        EXPECT_EQ(box->parentWidget(), &main);
        EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(box->windowType(), Qt::Dialog);
    }
}

TEST(SingleInstance, NamedByUserAndDisplay) {
    const std::tuple<unsigned, const char*, const char*> cases[] = {
        {1000, ":0", "korvela-quorin-1000-_0"},
        {0, "wayland-1", "korvela-quorin-0-wayland-1"},
        {5, "", "korvela-quorin-5-none"},
        {5, "../x y", "korvela-quorin-5-.._x_y"},
    };
    for (const auto& [user, display, name] : cases)
        EXPECT_EQ(InstanceName(user, QString::fromLatin1(display)), QString::fromLatin1(name)) << display;
}

// A second start hands its arguments to the first, also before the first has a handler for them;
// a socket left by a crashed first instance does not keep the next one from listening.
TEST(SingleInstance, ASecondStartHandsItsArgumentsToTheFirst) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const QString name = QStringLiteral("quorin-test");
    {
        // A socket file no one listens on, as a crash leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (dir.path() / "quorin-test").string();
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    auto first = std::make_unique<SingleInstance>(folder, name);
    ASSERT_TRUE(first->acquired());
    SingleInstance second(folder, name);
    EXPECT_FALSE(second.acquired());

    const QStringList plain{QStringLiteral("quorin")};
    const QStringList compare{QStringLiteral("quorin"), QStringLiteral("--compare"), QStringLiteral("C")};
    EXPECT_TRUE(second.HandOver(plain));
    QList<QStringList> taken;
    first->setHandler([&taken](const QStringList& arguments) { taken << arguments; });
    EXPECT_TRUE(second.HandOver(compare));
    for (int i = 0; i < 50 && taken.size() < 2; ++i) QTest::qWait(20);
    EXPECT_EQ(taken, (QList<QStringList>{plain, compare}));

    // The first has ended: no one takes the arguments, and the next start is the first.
    first.reset();
    EXPECT_FALSE(second.HandOver(plain, 300));
    SingleInstance next(folder, name);
    EXPECT_TRUE(next.acquired());
}
