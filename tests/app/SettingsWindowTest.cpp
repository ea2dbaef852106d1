/*
 * Tests what the main window does with settings: the first start writes the default exclusion
 * lists once, the Settings button opens frmSettings, and help asked for from that modal dialog
 * still takes input. The window's dialog runner takes the place of exec, so each test drives a
 * dialog's controls inside its callback, and the code after the click sees what the dialog wrote.
 */
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QWindow>

#include "platform/qt/HelpWindow.h"
#include "settings/frmSettings.h"
#include "tests/Named.h"
#include "tests/ScopedEnv.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

using SettingsWindow = MainWindowFixture;

TEST_F(SettingsWindow, TheFirstStartWritesBothDefaultListsOnceWithoutShowingThem) {
    UsualDrives();
    // Pointing XDG_CACHE_HOME under mnt-C makes the cache folder appear as a C: path, the sixth
    // default.
    const ScopedEnv cache("XDG_CACHE_HOME", (dir / "mnt-C/home/anna/.cache").string());
    QStringList shown;
    // The runner records each dialog's name; an empty list shows no dialog was opened.
    Open().setDialogRunner([&](QDialog& dialog) { shown << dialog.objectName(); });
    // Each default is an upper-case drive path ending in a backslash.
    const SettingPairs defaults = {{"file1", "C:\\LOST+FOUND\\"}, {"file2", "C:\\TMP\\"},
                                   {"file3", "C:\\VAR\\TMP\\"},   {"file4", "C:\\VAR\\CACHE\\"},
                                   {"file5", "C:\\VAR\\LOG\\"},   {"file6", "C:\\HOME\\ANNA\\.CACHE\\"}};
    EXPECT_EQ(settings->ReadSection("ExcludeS"), defaults);
    EXPECT_EQ(settings->ReadSection("ExcludeT"), defaults);
    EXPECT_EQ(settings->ReadSetting("Settings", "FirstRun", ""), "NO");
    EXPECT_TRUE(shown.isEmpty());

    // The next start leaves a list the user has changed as it is.
    settings->DeleteSection("ExcludeT");
    // The second start sees FirstRun set to NO, so the deleted ExcludeT list stays empty.
    window.reset();
    Open();
    EXPECT_TRUE(settings->ReadSection("ExcludeT").empty());
    EXPECT_EQ(settings->ReadSection("ExcludeS"), defaults);
}

TEST_F(SettingsWindow, TheSettingsButtonOpensTheDialogWhoseDotButtonsOpenTheLists) {
    UsualDrives();
    settings->WriteSetting("Settings", "FirstRun", "NO");
    frmMain& main = Open();
    QStringList shown;
    // Dialogs opened from inside the callback go through this same runner, so frmExcludeT opened
    // by cmdTrace is recorded second.
    main.setDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        auto* settingsDialog = qobject_cast<frmSettings*>(&dialog);
        if (!settingsDialog) return;
        EXPECT_EQ(dialog.parentWidget(), &main);
        // Unchecking chkScan is expected to store ExScan as 0 once cmdOK is clicked.
        Named<QCheckBox>(*settingsDialog, "chkScan")->setChecked(false);
        Named<QPushButton>(*settingsDialog, "cmdTrace")->click();
        Named<QPushButton>(*settingsDialog, "cmdOK")->click();
    });
    cmdSettings()->click();
    EXPECT_EQ(shown, (QStringList{"frmSettings", "frmExcludeT"}));
    EXPECT_EQ(settings->ReadSetting("Settings", "ExScan", ""), "0");
    EXPECT_EQ(settings->ReadSetting("Settings", "ExTrack", ""), "1");
}

// Counts the key presses a widget receives.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    // Counts each key press and passes every event on unfiltered.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++presses;
        return QObject::eventFilter(watched, event);
    }
};

// The help asked for by the modal Settings dialog must take input while the dialog is open: a
// window left outside the dialog would be blocked by it until Settings closes.
TEST_F(SettingsWindow, HelpOpenedFromSettingsTakesInputWhileSettingsIsOpen) {
    UsualDrives();
    settings->WriteSetting("Settings", "FirstRun", "NO");
    ctx.help = std::make_unique<HelpWindow>();
    auto* help = static_cast<HelpWindow*>(ctx.help.get());
    frmMain& main = Open();
    bool ran = false;
    main.setDialogRunner([&](QDialog& dialog) {
        auto* settingsDialog = qobject_cast<frmSettings*>(&dialog);
        ASSERT_NE(settingsDialog, nullptr);
        // Shown as exec() would show it, without entering its loop.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        Named<QPushButton>(*settingsDialog, "cmdHelp")->click();
        QTextBrowser* browser = help->window();
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
        // Settings is still the active modal widget, yet the help browser is enabled.
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_TRUE(browser->isEnabled());

        KeyCounter keys;
        browser->installEventFilter(&keys);
        // Both keys go to the browser's own window; a count of 2 shows that neither was blocked.
        QTest::keyClick(browser->windowHandle(), Qt::Key_End);
        QTest::keyClick(browser->windowHandle(), Qt::Key_Home);
        EXPECT_EQ(keys.presses, 2);
        browser->removeEventFilter(&keys);
        dialog.close();
        ran = true;
    });
    cmdSettings()->click();
    EXPECT_TRUE(ran);

    // Help asked for by the main window afterwards still opens.
    cmdHelp()->click();
    ASSERT_NE(help->window(), nullptr);
    EXPECT_TRUE(help->window()->isVisible());
    // End closes the help, after which window() is null.
    help->End();
    EXPECT_EQ(help->window(), nullptr);
}

}  // namespace
