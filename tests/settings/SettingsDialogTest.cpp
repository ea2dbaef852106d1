/*
 * Tests the settings dialog: its captions and layout, and the six trace and exclude switches kept
 * in the Settings section. It also covers the three list buttons that open exclusion dialogs, the
 * daily SnapShot drive list, the systemd timer button and the Packages switch. Switches and ticks
 * are read when the dialog is built and written only by OK, and Cancel or reject write nothing.
 * Each exclusion dialog opened from here saves its own section on its own OK, whatever the
 * settings dialog does afterwards. The timer state is asked of systemctl at construction and again
 * after every change the button makes.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "settings/frmExclude.h"
#include "settings/frmSettings.h"
#include "tests/Named.h"
#include "tests/settings/SettingsFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

class SettingsDialog : public SettingsFixture {
protected:
    // The six boxes in a fixed order (Size, Date, Scan, Trace, Mode, Moved), the same order OK
    // writes their keys in.
    std::vector<bool> Checked(const frmSettings& d) const {
        return {Named<QCheckBox>(d, "chkSize")->isChecked(), Named<QCheckBox>(d, "chkDate")->isChecked(),
                Named<QCheckBox>(d, "chkScan")->isChecked(), Named<QCheckBox>(d, "chkTrace")->isChecked(),
                Named<QCheckBox>(d, "chkMode")->isChecked(), Named<QCheckBox>(d, "chkMoved")->isChecked()};
    }
};

// Checks every caption, the help button's accessible name, that each named widget exists, that
// chkMode sits inside the trace group, and that the layout fits the dialog's size.
TEST_F(SettingsDialog, ShowsTheCaptionsOfTheDialog) {
    frmSettings d(Services());
    EXPECT_EQ(d.windowTitle(), "Settings");
    const std::pair<QString, QString> texts[] = {
        {Named<QGroupBox>(d, "fmeTrace")->title(), "Trace options"},
        {Named<QCheckBox>(d, "chkDate")->text(), "Trace changes in Date Last Modified"},
        {Named<QLabel>(d, "lblDate")->text(),
         "Selecting this option will detect file modification, even if a file size remains unchanged."},
        {Named<QCheckBox>(d, "chkSize")->text(), "Trace changes in File Size"},
        {Named<QLabel>(d, "lblSize")->text(),
         "Selecting this option will detect file modification,  regarding it's size changes."},
        {Named<QCheckBox>(d, "chkMode")->text(), "Trace permission and owner changes"},
        {Named<QGroupBox>(d, "fmeExclude")->title(), "Exclude options"},
        {Named<QCheckBox>(d, "chkScan")->text(), "Do NOT scan these locations"},
        {Named<QPushButton>(d, "cmdScan")->text(), "..."},
        {Named<QCheckBox>(d, "chkTrace")->text(), "Do NOT trace changes under these locations"},
        {Named<QPushButton>(d, "cmdTrace")->text(), "..."},
        {Named<QLabel>(d, "lblFingerprint")->text(), "Fingerprint the files under these locations"},
        {Named<QPushButton>(d, "cmdFingerprint")->text(), "..."},
        {Named<QGroupBox>(d, "fmeSchedule")->title(), "Daily SnapShot"},
        {Named<QLabel>(d, "lblScheduled")->text(), "Drives to take a SnapShot of every day (C: when none is ticked):"},
        {Named<QLabel>(d, "lblHelp")->text(), "Refer to the Help topics for a more detailed explanation"},
        {Named<QPushButton>(d, "cmdOK")->text(), "&OK"},
        {Named<QPushButton>(d, "cmdCancel")->text(), "&Cancel"},
        {Named<QPushButton>(d, "cmdDefaults")->text(), "&Defaults"},
    };
    for (const auto& [shown, expected] : texts) EXPECT_EQ(shown, expected);
    EXPECT_EQ(Named<QPushButton>(d, "cmdHelp")->accessibleName(), "Help");  // a picture alone says nothing to a reader
    EXPECT_TRUE(Named<QPushButton>(d, "cmdOK")->isDefault());
    // Every named widget is required, including those whose text is not checked above.
    for (const char* name :
         {"fmeTrace",     "chkDate",  "lblDate",  "chkSize",  "lblSize",  "chkMode",     "lblMode",
          "fmeExclude",   "chkScan",  "cmdScan",  "chkTrace", "cmdTrace", "fmeSchedule", "lblScheduled",
          "lstScheduled", "lblTimer", "cmdTimer", "cmdHelp",  "cmdOK",    "cmdCancel",   "cmdDefaults"})
        EXPECT_NE(d.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(Named<QGroupBox>(d, "fmeTrace")->isAncestorOf(Named<QCheckBox>(d, "chkMode")));
    // The dialog grew to hold the third trace switch: its layout needs no more room than it has.
    d.show();
    const QLayout* layout = d.layout();
    // A layout with height-for-width reports the height it needs at the dialog's width; otherwise
    // its minimum height is used. A layout needing 420 pixels in a dialog 400 high fails the
    // check.
    const int needed =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(d.width()) : layout->totalMinimumSize().height();
    EXPECT_LE(needed, d.height());
}

// With no keys stored, all six boxes open checked; unchecking one and pressing Cancel leaves
// writes() at zero.
TEST_F(SettingsDialog, AnEmptyStoreOpensAllCheckedAndCancelWritesNothing) {
    frmSettings d(Services());
    EXPECT_EQ(Checked(d), std::vector<bool>(6, true));
    Named<QCheckBox>(d, "chkDate")->setChecked(false);
    QTest::mouseClick(Named<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(settings.writes(), 0);
    EXPECT_TRUE(settings.ReadSection("Settings").empty());
}

// OK writes all six keys in order as "1" or "0", checked boxes included, not just the three that
// changed.
TEST_F(SettingsDialog, OkWritesTheSwitchesInOrder) {
    frmSettings d(Services());
    Named<QCheckBox>(d, "chkScan")->setChecked(false);
    Named<QCheckBox>(d, "chkMode")->setChecked(false);
    Named<QCheckBox>(d, "chkMoved")->setChecked(false);
    QTest::mouseClick(Named<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const SettingPairs expected = {{"SizeChanges", "1"}, {"DateChanges", "1"}, {"ExScan", "0"},
                                   {"ExTrack", "1"},     {"ModeChanges", "0"}, {"MovedFiles", "0"}};
    EXPECT_EQ(settings.ReadSection("Settings"), expected);
}

// The store's write fails, so OK shows an error box with the store's message and the dialog stays
// open with chkScan still cleared.
TEST_F(SettingsDialog, OkThatCannotSaveSaysWhyAndStaysOpenWithItsValues) {
    frmSettings d(Services());
    Named<QCheckBox>(d, "chkScan")->setChecked(false);
    settings.failure = "Permission denied";
    QTest::mouseClick(Named<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_FALSE(Named<QCheckBox>(d, "chkScan")->isChecked());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("The settings could not be saved: Permission denied"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

// "0" and " -0 " clear their boxes, while "maybe" and "7" leave theirs checked. OK writes every
// key back as exactly "1" or "0", so "maybe" and "7" become "1" and " -0 " becomes "0".
TEST_F(SettingsDialog, EachStoredValueSetsItsOwnBoxAndAValueItCantShowSavesAsOne) {
    settings.WriteSetting("Settings", "SizeChanges", "0");
    settings.WriteSetting("Settings", "DateChanges", "maybe");
    settings.WriteSetting("Settings", "ExScan", "0");
    settings.WriteSetting("Settings", "ExTrack", "7");
    settings.WriteSetting("Settings", "ModeChanges", "0");
    settings.WriteSetting("Settings", "MovedFiles", " -0 ");
    frmSettings d(Services());
    EXPECT_EQ(Checked(d), (std::vector<bool>{false, true, false, true, false, false}));
    d.OkCommand();
    const SettingPairs expected = {{"SizeChanges", "0"}, {"DateChanges", "1"}, {"ExScan", "0"},
                                   {"ExTrack", "1"},     {"ModeChanges", "0"}, {"MovedFiles", "0"}};
    EXPECT_EQ(settings.ReadSection("Settings"), expected);
}

// Defaults checks all six boxes but writes nothing: after Cancel the count and ExTrack's "0" are
// unchanged. Only Defaults followed by OK stores the ones.
TEST_F(SettingsDialog, DefaultsChecksEveryBoxButOnlyOkSavesThem) {
    for (const char* key : {"SizeChanges", "DateChanges", "ExScan", "ExTrack", "ModeChanges", "MovedFiles"})
        settings.WriteSetting("Settings", key, "0");
    const int writes = settings.writes();
    {
        frmSettings d(Services());
        EXPECT_EQ(Checked(d), std::vector<bool>(6, false));
        QTest::mouseClick(Named<QPushButton>(d, "cmdDefaults"), Qt::LeftButton);
        EXPECT_EQ(Checked(d), std::vector<bool>(6, true));
        QTest::mouseClick(Named<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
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

// One ShowTopic call for the Settings anchor, with the settings dialog as owner.
TEST_F(SettingsDialog, HelpOpensTheSettingsTopicOwnedByTheDialog) {
    frmSettings d(Services());
    QTest::mouseClick(Named<QPushButton>(d, "cmdHelp"), Qt::LeftButton);
    EXPECT_EQ(help.calls, QStringList{"ShowTopic Help.chm::/Help.html#Settings"});
    EXPECT_EQ(help.owners, QList<QWidget*>{&d});
}

// The runner replaces running each child dialog. It records the name and caption, checks the
// parent, and in set-ups that have cmdCustom adds one picked folder and presses OK. The picks go
// to ExcludeT and Fingerprint in queue order; ExcludeS gets none. Cancel on the settings dialog
// undoes neither list and writes no Settings keys.
TEST_F(SettingsDialog, TheDotButtonsOpenTheirListsWhichSaveThemselvesWhateverSettingsDoes) {
    drives.drives() = {MakeDrive('C', kDriveFixed)};
    picker.answers = {Folder('C', "Temp"), Folder('C', "Etc")};
    frmSettings d(Services());
    QStringList opened;
    d.setDialogRunner([&](QDialog& dialog) {
        opened << dialog.objectName() + " " + dialog.windowTitle();
        EXPECT_EQ(dialog.parentWidget(), &d);
        // The cast relies on each dialog run here being a frmExclude, which the recorded names in
        // opened confirm.
        auto& exclude = static_cast<frmExclude&>(dialog);
        if (exclude.findChild<QPushButton*>("cmdCustom")) {
            exclude.AddCommand();
            exclude.OkCommand();
        }
    });
    QTest::mouseClick(Named<QPushButton>(d, "cmdScan"), Qt::LeftButton);
    QTest::mouseClick(Named<QPushButton>(d, "cmdTrace"), Qt::LeftButton);
    QTest::mouseClick(Named<QPushButton>(d, "cmdFingerprint"), Qt::LeftButton);
    QTest::mouseClick(Named<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{"frmExcludeS Do NOT scan these locations",
                                   "frmExcludeT Do NOT trace changes under these locations",
                                   "frmFingerprint Fingerprint list"}));
    EXPECT_EQ(settings.ReadSection("ExcludeT"), (SettingPairs{{"file1", "C:\\TEMP\\"}}));
    EXPECT_EQ(settings.ReadSection("Fingerprint"), (SettingPairs{{"file1", "C:\\ETC\\"}}));
    EXPECT_TRUE(settings.ReadSection("ExcludeS").empty());
    EXPECT_TRUE(settings.ReadSection("Settings").empty());
}

}  // namespace

// The drives of the daily SnapShot: every drive of the machine, and one the settings name that is not
// there now; OK writes the ticks as drive1, drive2 ... only when they changed, Cancel never.
TEST_F(SettingsDialog, TheScheduledDrivesAreTickedAndOkWritesThemWhenChanged) {
    // E: is known but nothing is mounted at its place now: it can still be ticked, and says so.
    drives.drives() = {MakeDrive('C', kDriveFixed), MakeDrive('D', kDriveRemovable),
                       MakeDrive('E', kDriveNetwork, false)};
    // The keys are read by value: "d" counts as D:, "Q:" names a drive not present, and "not a
    // drive" is ignored.
    settings.WriteSection("Scheduled", {{"nightly", "d"}, {"old", "Q:"}, {"bad", "not a drive"}});
    // Each row's first two characters plus "+" when ticked, so a ticked D: reads "D:+".
    const auto rows = [](const frmSettings& d) {
        QStringList texts;
        const auto* list = Named<QListWidget>(d, "lstScheduled");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text().left(2) + (list->item(i)->checkState() == Qt::Checked ? "+" : "");
        return texts;
    };
    {
        frmSettings d(Services());
        // Present drives come first in order; Q:, named only in the settings, is appended after
        // them, ticked.
        EXPECT_EQ(rows(d), (QStringList{"C:", "D:+", "E:", "Q:+"}));
        // A row shows the letter and colon, two spaces and the drive's root; a drive that is not
        // ready also gets " (not mounted)".
        EXPECT_EQ(Named<QListWidget>(d, "lstScheduled")->item(0)->text(),
                  QStringLiteral("C:  ") + QString::fromStdString(Root('C').string()));
        EXPECT_EQ(Named<QListWidget>(d, "lstScheduled")->item(2)->text(),
                  QStringLiteral("E:  ") + QString::fromStdString(Root('E').string()) + " (not mounted)");
        d.OkCommand();  // nothing changed: the section stays as written by hand
    }
    const SettingPairs byHand = {{"nightly", "d"}, {"old", "Q:"}, {"bad", "not a drive"}};
    // The unchanged ticks leave the section as written by hand, keys and odd values included.
    EXPECT_EQ(settings.ReadSection("Scheduled"), byHand);

    frmSettings d(Services());
    auto* list = Named<QListWidget>(d, "lstScheduled");
    // Ticking C: and unticking Q: changes the ticks; reject stores nothing, and only the later OK
    // replaces the section with drive1 and drive2, letters without colons, in list order.
    list->item(0)->setCheckState(Qt::Checked);
    list->item(3)->setCheckState(Qt::Unchecked);
    d.reject();
    EXPECT_EQ(settings.ReadSection("Scheduled"), byHand);
    d.OkCommand();
    EXPECT_EQ(settings.ReadSection("Scheduled"), (SettingPairs{{"drive1", "C"}, {"drive2", "D"}}));
}

// The timer's state as systemctl tells it; the button runs systemctl with an argument vector and
// reads the state again; systemd missing, or a refusal, is said in words.
TEST_F(SettingsDialog, TheTimerButtonTurnsTheDailySnapShotOnAndOff) {
    // Commands are recorded as argument vectors, so each comparison covers the exact arguments
    // with no shell text involved.
    const std::vector<std::string> isEnabled = {"systemctl", "--user", "is-enabled", "quorin-scan.timer"};
    // Each answer to the constructor's query decides the label, the button text and whether the
    // button is enabled. Only "enabled" and "disabled" leave it usable; otherwise the output,
    // without its newline, or the run error is quoted in the label.
    const struct {
        Result<CommandOutcome> answer;
        const char* label;
        const char* button;
        bool enabled;
    } states[] = {
        {CommandOutcome{0, "enabled\n"}, "The daily SnapShot is on.", "Turn off", true},
        {CommandOutcome{1, "disabled\n"}, "The daily SnapShot is off.", "Turn on", true},
        {CommandOutcome{1, "Failed to connect to bus: No medium found\n"},
         "The daily SnapShot can't be turned on here: systemd is not running here (Failed to connect to bus: No "
         "medium found).",
         "Turn on", false},
        {CommandOutcome{1, "System has not been booted with systemd as init system (PID 1). Can't operate.\n"},
         "The daily SnapShot can't be turned on here: systemd is not running here (System has not been booted with "
         "systemd as init system (PID 1). Can't operate.).",
         "Turn on", false},
        {CommandOutcome{1, "Failed to get unit file state for quorin-scan.timer: No such file or directory\n"},
         "The daily SnapShot can't be turned on here: the timer quorin-scan.timer is not installed.", "Turn on", false},
        {Status::Fail(StatusCode::NotFound, "No such file or directory"),
         "The daily SnapShot can't be turned on here: systemctl could not be run (No such file or directory).",
         "Turn on", false},
    };
    for (const auto& s : states) {
        commands.runs.clear();
        commands.answers = {s.answer};
        frmSettings d(Services());
        // Building the dialog runs exactly one is-enabled query.
        EXPECT_EQ(commands.runs, std::vector<std::vector<std::string>>{isEnabled});
        EXPECT_EQ(Named<QLabel>(d, "lblTimer")->text().toStdString(), s.label);
        EXPECT_EQ(Named<QPushButton>(d, "cmdTimer")->text().toStdString(), s.button) << s.label;
        EXPECT_EQ(Named<QPushButton>(d, "cmdTimer")->isEnabled(), s.enabled) << s.label;
    }

    commands.runs.clear();
    // Answers are taken in order: the first query says disabled, the enable succeeds with no
    // output, and the second query says enabled, which sets the label to on.
    commands.answers = {CommandOutcome{1, "disabled\n"}, CommandOutcome{0, ""}, CommandOutcome{0, "enabled\n"}};
    frmSettings d(Services());
    QTest::mouseClick(Named<QPushButton>(d, "cmdTimer"), Qt::LeftButton);
    const std::vector<std::string> enable = {"systemctl", "--user", "enable", "--now", "quorin-scan.timer"};
    EXPECT_EQ(commands.runs, (std::vector<std::vector<std::string>>{isEnabled, enable, isEnabled}));
    EXPECT_EQ(Named<QLabel>(d, "lblTimer")->text(), QStringLiteral("The daily SnapShot is on."));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(settings.writes(), 0);  // the timer is no setting of the file

    commands.runs.clear();
    // Turning off fails with exit 1; the error box quotes that output without its newline, and the
    // re-query still says enabled, so the button stays "Turn off".
    commands.answers = {CommandOutcome{1, "Failed to disable unit: Access denied\n"}, CommandOutcome{0, "enabled\n"}};
    d.TimerCommand();
    const std::vector<std::string> disable = {"systemctl", "--user", "disable", "--now", "quorin-scan.timer"};
    EXPECT_EQ(commands.runs, (std::vector<std::vector<std::string>>{disable, isEnabled}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("The daily SnapShot could not be turned off: Failed to disable unit: Access denied"));
    EXPECT_EQ(Named<QPushButton>(d, "cmdTimer")->text(), QStringLiteral("Turn off"));
}

// Packages is on unless set, and written only when the box changed, so OK of an untouched dialog
// leaves the store as before.
TEST_F(SettingsDialog, ExplainByPackageIsOnUntilTurnedOffAndWrittenOnlyWhenChanged) {
    {
        // With no Packages key the box opens checked, and OK on it unchanged still writes no key.
        // Unchecking writes "0", and the next dialog reads it as cleared.
        frmSettings d(Services());
        auto* box = Named<QCheckBox>(d, "chkPackages");
        EXPECT_EQ(box->text(), "Explain changes by package");
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(Named<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        EXPECT_EQ(settings.ReadSetting("Settings", "Packages", "missing"), "missing");
    }
    {
        frmSettings d(Services());
        Named<QCheckBox>(d, "chkPackages")->setChecked(false);
        QTest::mouseClick(Named<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        EXPECT_EQ(settings.ReadSetting("Settings", "Packages", "missing"), "0");
    }
    frmSettings d(Services());
    EXPECT_FALSE(Named<QCheckBox>(d, "chkPackages")->isChecked());
}
