/*
 * Tests the hint line, the About box and the splash, dragging and minimizing, and keyboard access.
 * setDialogRunner hands each dialog the window would run to a lambda that clicks through it, and
 * setMenuTracker replaces a popup with a recorder. Links go to the recording shell and help to the
 * recording help, so the tests read what was asked for.
 */
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "tests/Named.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::Named;

class HintsAndAbout : public MainWindowFixture {
protected:
    void SetUp() override {
        UsualDrives();
        Open();
    }
    // With no point given, moves to the widget's center; processEvents lets the move be delivered
    // before the hint label is read.
    void MoveOver(QWidget* widget, QPoint at = {}) {
        QTest::mouseMove(widget, at.isNull() ? widget->rect().center() : at);
        QCoreApplication::processEvents();
    }
};

TEST_F(HintsAndAbout, TheHintNamesTheControlUnderTheMouseAndTheBackgroundClearsIt) {
    const struct {
        QWidget* control;
        const char* hint;
    } cases[] = {{cmdScan(), "Make SnapShot for checked drives"},
                 {cmdDeleteAll(), "Delete ALL SnapShots for current drive"},
                 {cdmAbout(), "About"},
                 {lblWebLink(), "Visit Korvela on Web"}};
    // The mouse comes onto the window over its background; between the Settings and Compare
    // buttons lies some.
    const QPoint background(150, 100);
    // Start over the background so the first hint comes from entering the control, not from a
    // leftover hint.
    MoveOver(window.get(), background);
    for (const auto& c : cases) {
        MoveOver(c.control);
        EXPECT_EQ(lblCmd()->text(), QString::fromLatin1(c.hint)) << c.control->objectName().toStdString();
        // Going back to the background between controls proves each hint is set by its own control
        // and cleared on leaving.
        MoveOver(window.get(), background);
        EXPECT_EQ(lblCmd()->text(), QString());
    }
    // The lists, the tab strip and other labels leave the last hint as it is.
    MoveOver(cmdHelp());
    for (QWidget* other : {static_cast<QWidget*>(listSnaps()), static_cast<QWidget*>(tabSnapShots()),
                           static_cast<QWidget*>(lblProgress()), static_cast<QWidget*>(listDrives())}) {
        MoveOver(other);
        EXPECT_EQ(lblCmd()->text(), QStringLiteral("Help dialog")) << other->objectName().toStdString();
    }
}

TEST_F(HintsAndAbout, AboutShowsTheVersionAndHandsItsAddressesToTheShell) {
    QString version;
    int result = -1;
    window->setDialogRunner([&](QDialog& dialog) {
        auto& about = static_cast<frmAbout&>(dialog);
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
        version = Named<QLabel>(about, "lblVersion")->text();
        QTest::mouseClick(Named<QLabel>(about, "lblWebLink"), Qt::LeftButton);
        QTest::mouseClick(Named<QLabel>(about, "lblEmail"), Qt::LeftButton);
        QTest::mouseClick(Named<QPushButton>(about, "cmdOK"), Qt::LeftButton);
        // result is read inside the runner, after OK has closed the box.
        result = about.result();
    });
    QTest::mouseClick(cdmAbout(), Qt::LeftButton);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << version.toStdString();
    // Both About links went to the shell, the web link first, then the mail link.
    ASSERT_EQ(shell->opened.size(), 2);
    EXPECT_TRUE(shell->opened[0].startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(shell->opened[1].startsWith(QStringLiteral("mailto:")));
    EXPECT_EQ(result, QDialog::Accepted);

    // The main window's own link and help button go to the shell and the help window.
    QTest::mouseClick(lblWebLink(), Qt::LeftButton);
    EXPECT_EQ(shell->opened.size(), 3);
    QTest::mouseClick(cmdHelp(), Qt::LeftButton);
    EXPECT_EQ(help->calls, QStringList({"ShowTopic Help.chm"}));
    EXPECT_EQ(help->owners, QList<QWidget*>{window.get()});
}

TEST_F(HintsAndAbout, SplashIsABorderlessTopWindowWithTheVersion) {
    frmSplash splash;
    EXPECT_EQ(splash.size(), QSize(399, 126));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Named<QLabel>(splash, "lblVersion")->text(), VersionText());
    EXPECT_TRUE(VersionText().startsWith(QStringLiteral("Version ")));

    // The wait cursor lasts exactly as long as the splash is shown.
    splash.show();
    // show() sets a wait override cursor and close() removes it, leaving none behind.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    splash.close();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(HintsAndAbout, DraggingTheBackgroundMovesTheWindowAndMinimizeMinimizes) {
    const QPoint before = window->pos();
    // Press at background point 150,100, move to 190,130 and release; the window should move by
    // the same 40,30.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, {150, 100});
    QTest::mouseMove(window.get(), {190, 130});
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, {190, 130});
    EXPECT_TRUE(quorin::test::WaitFor([&] { return window->pos() == before + QPoint(40, 30); }))
        << window->pos().x() << "," << window->pos().y();

    QTest::mouseClick(cmdMinimize(), Qt::LeftButton);
    EXPECT_TRUE(window->isMinimized());
}

// By keyboard alone: a picture button reached by Tab shows its hint and has a name a screen
// reader can say, the drive list opens its menu on the Menu key, and the About links come by Tab
// and open with Enter, while Enter on the box as it opens still means OK.
TEST_F(HintsAndAbout, TheKeyboardReachesWhatTheMouseReaches) {
    // The twelve picture buttons of the control table, each checked for a non-empty accessible
    // name and for showing its hint on Tab focus.
    for (const MainControl* control :
         {&kCmdSettings, &kCmdCompare, &kCmdViewStats, &kCmdDelete, &kCmdDeleteAll, &kCdmAbout, &kCmdHelp,
          &kCmdMinimize, &kCmdExit, &kCmdScan, &kCmdProps, &kCmdStop}) {
        auto* button = Control<QPushButton>(*control);
        EXPECT_FALSE(button->accessibleName().isEmpty()) << control->name;
        // Clearing the hint first shows that the focus event itself wrote it.
        window->ShowHint(QString());
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        // The Tab-reason focus event is sent straight to the button, so the check does not depend
        // on the tab order.
        QApplication::sendEvent(button, &focus);
        EXPECT_EQ(lblCmd()->text(), QString::fromLatin1(control->hint)) << control->name;
    }

    QStringList menus;
    // Records each popup's name and returns null, as if the menu closed with no choice.
    window->setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
        menus << menu.objectName();
        return nullptr;
    });
    QTest::keyClick(listDrives(), Qt::Key_Menu);
    // Shift+F10 is the other keyboard menu key; both must open DriveMenu.
    QTest::keyClick(listDrives(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menus, QStringList({"DriveMenu", "DriveMenu"}));

    int result = -1;
    window->setDialogRunner([&](QDialog& about) {
        about.show();
        // Keys go to the active window, so the box must be active before Enter is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
        for (const char* link : {"lblWebLink", "lblEmail"}) {
            auto* label = Named<QLabel>(about, link);
            EXPECT_TRUE(label->focusPolicy() & Qt::TabFocus) << link;
            QTest::keyClick(label, Qt::Key_Return);
        }
        // Enter on whatever has focus must still accept the box.
        QTest::keyClick(about.focusWidget(), Qt::Key_Return);
        result = about.result();
    });
    QTest::mouseClick(cdmAbout(), Qt::LeftButton);
    ASSERT_EQ(shell->opened.size(), 2);
    EXPECT_TRUE(shell->opened[1].startsWith(QStringLiteral("mailto:")));
    EXPECT_EQ(result, QDialog::Accepted);
}
