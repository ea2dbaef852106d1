#include <QCheckBox>
#include <QPushButton>

#include "settings/frmSettings.h"
#include "tests/ScopedEnv.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

using SettingsWindow = MainWindowFixture;

TEST_F(SettingsWindow, TheFirstStartWritesBothDefaultListsOnceWithoutShowingThem) {
    UsualDrives();
    const ScopedEnv cache("XDG_CACHE_HOME", (dir / "mnt-C/home/anna/.cache").string());
    QStringList shown;
    Open().setDialogRunner([&](QDialog& dialog) { shown << dialog.objectName(); });
    const SettingPairs defaults = {{"file1", "C:\\LOST+FOUND\\"}, {"file2", "C:\\TMP\\"},
                                   {"file3", "C:\\VAR\\TMP\\"},   {"file4", "C:\\VAR\\CACHE\\"},
                                   {"file5", "C:\\VAR\\LOG\\"},   {"file6", "C:\\HOME\\ANNA\\.CACHE\\"}};
    EXPECT_EQ(settings->ReadSection("ExcludeS"), defaults);
    EXPECT_EQ(settings->ReadSection("ExcludeT"), defaults);
    EXPECT_EQ(settings->ReadSetting("Settings", "FirstRun", ""), "NO");
    EXPECT_TRUE(shown.isEmpty());

    // The next start leaves a list the user has changed as it is.
    settings->DeleteSection("ExcludeT");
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
    main.setDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        auto* settingsDialog = qobject_cast<frmSettings*>(&dialog);
        if (!settingsDialog) return;
        EXPECT_EQ(dialog.parentWidget(), &main);
        settingsDialog->chkScan->setChecked(false);
        settingsDialog->cmdTrace->click();
        settingsDialog->cmdOK->click();
    });
    cmdSettings()->click();
    EXPECT_EQ(shown, (QStringList{"frmSettings", "frmExcludeT"}));
    EXPECT_EQ(settings->ReadSetting("Settings", "ExScan", ""), "0");
    EXPECT_EQ(settings->ReadSetting("Settings", "ExTrack", ""), "1");
}

}  // namespace
