#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include "settings/frmExclude.h"
#include "settings/frmSettings.h"
#include "tests/settings/SettingsFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

class SettingsDialog : public SettingsFixture {
protected:
    std::vector<bool> Checked(const frmSettings& d) const {
        return {d.chkSize->isChecked(), d.chkDate->isChecked(), d.chkScan->isChecked(), d.chkTrace->isChecked(),
                d.chkMode->isChecked()};
    }
};

TEST_F(SettingsDialog, ShowsTheCaptionsOfTheDialog) {
    frmSettings d(Services());
    EXPECT_EQ(d.windowTitle(), "Settings");
    const std::pair<QString, QString> texts[] = {
        {d.fmeTrace->title(), "Trace options"},
        {d.chkDate->text(), "Trace changes in Date Last Modified"},
        {d.lblDate->text(),
         "Selecting this option will detect file modification, even if a file size remains unchanged."},
        {d.chkSize->text(), "Trace changes in File Size"},
        {d.lblSize->text(), "Selecting this option will detect file modification,  regarding it's size changes."},
        {d.chkMode->text(), "Trace permission and owner changes"},
        {d.fmeExclude->title(), "Exclude options"},
        {d.chkScan->text(), "Do NOT scan these locations"},
        {d.cmdScan->text(), "..."},
        {d.chkTrace->text(), "Do NOT trace changes under these locations"},
        {d.cmdTrace->text(), "..."},
        {d.lblHelp->text(), "Refer to the Help topics for a more detailed explanation"},
        {d.cmdOK->text(), "&OK"},
        {d.cmdCancel->text(), "&Cancel"},
        {d.cmdDefaults->text(), "&Defaults"},
    };
    for (const auto& [shown, expected] : texts) EXPECT_EQ(shown, expected);
    EXPECT_TRUE(d.cmdOK->isDefault());
    for (const char* name :
         {"fmeTrace", "chkDate", "lblDate", "chkSize", "lblSize", "chkMode", "lblMode", "fmeExclude", "chkScan",
          "cmdScan", "chkTrace", "cmdTrace", "cmdHelp", "cmdOK", "cmdCancel", "cmdDefaults"})
        EXPECT_NE(d.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(d.fmeTrace->isAncestorOf(d.chkMode));
    // The dialog grew to hold the third trace switch: its layout needs no more room than it has.
    d.show();
    const QLayout* layout = d.layout();
    const int needed =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(d.width()) : layout->totalMinimumSize().height();
    EXPECT_LE(needed, d.height());
}

TEST_F(SettingsDialog, AnEmptyStoreOpensAllCheckedAndCancelWritesNothing) {
    frmSettings d(Services());
    EXPECT_EQ(Checked(d), std::vector<bool>(5, true));
    d.chkDate->setChecked(false);
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(settings.writes(), 0);
    EXPECT_TRUE(settings.ReadSection("Settings").empty());
}

TEST_F(SettingsDialog, OkWritesTheSwitchesInOrder) {
    frmSettings d(Services());
    d.chkScan->setChecked(false);
    d.chkMode->setChecked(false);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const SettingPairs expected = {
        {"SizeChanges", "1"}, {"DateChanges", "1"}, {"ExScan", "0"}, {"ExTrack", "1"}, {"ModeChanges", "0"}};
    EXPECT_EQ(settings.ReadSection("Settings"), expected);
}

TEST_F(SettingsDialog, OkThatCannotSaveSaysWhyAndStaysOpenWithItsValues) {
    frmSettings d(Services());
    d.chkScan->setChecked(false);
    settings.failure = "Permission denied";
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.chkScan->isChecked());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("The settings could not be saved: Permission denied"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

TEST_F(SettingsDialog, EachStoredValueSetsItsOwnBoxAndAValueItCantShowSavesAsOne) {
    settings.WriteSetting("Settings", "SizeChanges", "0");
    settings.WriteSetting("Settings", "DateChanges", "maybe");
    settings.WriteSetting("Settings", "ExScan", "0");
    settings.WriteSetting("Settings", "ExTrack", "7");
    settings.WriteSetting("Settings", "ModeChanges", "0");
    frmSettings d(Services());
    EXPECT_EQ(Checked(d), (std::vector<bool>{false, true, false, true, false}));
    d.OkCommand();
    const SettingPairs expected = {
        {"SizeChanges", "0"}, {"DateChanges", "1"}, {"ExScan", "0"}, {"ExTrack", "1"}, {"ModeChanges", "0"}};
    EXPECT_EQ(settings.ReadSection("Settings"), expected);
}

TEST_F(SettingsDialog, DefaultsChecksEveryBoxButOnlyOkSavesThem) {
    for (const char* key : {"SizeChanges", "DateChanges", "ExScan", "ExTrack", "ModeChanges"})
        settings.WriteSetting("Settings", key, "0");
    const int writes = settings.writes();
    {
        frmSettings d(Services());
        EXPECT_EQ(Checked(d), std::vector<bool>(5, false));
        QTest::mouseClick(d.cmdDefaults, Qt::LeftButton);
        EXPECT_EQ(Checked(d), std::vector<bool>(5, true));
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }
    EXPECT_EQ(settings.writes(), writes);
    EXPECT_EQ(settings.ReadSetting("Settings", "ExTrack", ""), "0");

    frmSettings d(Services());
    d.DefaultsCommand();
    d.OkCommand();
    EXPECT_EQ(settings.ReadSetting("Settings", "SizeChanges", ""), "1");
    EXPECT_EQ(settings.ReadSetting("Settings", "ExTrack", ""), "1");
    EXPECT_EQ(settings.ReadSetting("Settings", "ModeChanges", ""), "1");
}

TEST_F(SettingsDialog, HelpOpensTheSettingsTopicOwnedByTheDialog) {
    frmSettings d(Services());
    QTest::mouseClick(d.cmdHelp, Qt::LeftButton);
    EXPECT_EQ(help.calls, QStringList{"ShowTopic Help.chm::/Help.html#Settings"});
    EXPECT_EQ(help.owners, QList<QWidget*>{&d});
}

TEST_F(SettingsDialog, TheDotButtonsOpenTheirListsWhichSaveThemselvesWhateverSettingsDoes) {
    drives.drives() = {MakeDrive('C', kDriveFixed)};
    picker.answers = {Folder('C', "Temp")};
    frmSettings d(Services());
    QStringList opened;
    d.setDialogRunner([&](QDialog& dialog) {
        opened << dialog.objectName() + " " + dialog.windowTitle();
        EXPECT_EQ(dialog.parentWidget(), &d);
        auto& exclude = static_cast<frmExclude&>(dialog);
        if (exclude.cmdCustom) {
            exclude.AddCommand();
            exclude.OkCommand();
        }
    });
    QTest::mouseClick(d.cmdScan, Qt::LeftButton);
    QTest::mouseClick(d.cmdTrace, Qt::LeftButton);
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{"frmExcludeS Do NOT scan these locations",
                                   "frmExcludeT Do NOT trace changes under these locations"}));
    EXPECT_EQ(settings.ReadSection("ExcludeT"), (SettingPairs{{"file1", "C:\\TEMP\\"}}));
    EXPECT_TRUE(settings.ReadSection("ExcludeS").empty());
    EXPECT_TRUE(settings.ReadSection("Settings").empty());
}

}  // namespace
