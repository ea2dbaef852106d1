/*
 * Tests the exclusion-list dialog through its buttons and its command methods, using a fixture
 * that supplies fake drives, a folder picker, message boxes, help, commands and a settings store.
 * Each test builds a frmExclude from one of the three set-ups and the fixture's Services(). It
 * queues picker.answers or messages.inputs before the command that consumes them, then reads
 * picker.asked, messages.shown and messages.asked to see what was used. Edits stay inside the
 * dialog until OK writes the set-up's section as file1 to fileN. Cancel, Esc and the close box
 * write nothing, so each test checks both the visible list and the store.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <utility>

#include "platform/linux/IniSettingsStore.h"
#include "settings/frmExclude.h"
#include "tests/Named.h"
#include "tests/ScopedEnv.h"
#include "tests/settings/SettingsFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Every test starts with two ready fixed drives, C: and D:; a test that needs other kinds replaces
// or extends drives.drives() before building its dialog.
class ExcludeDialog : public SettingsFixture {
protected:
    ExcludeDialog() { drives.drives() = {MakeDrive('C', kDriveFixed), MakeDrive('D', kDriveFixed)}; }

    // The box a duplicate entry raises: the entry's own text followed by a fixed sentence, an
    // information icon and only an OK button.
    MessageRequest DuplicateMessage(const QString& entry) const {
        return MessageRequest{"Korvela Melvarn", entry + " is already in exlude list !", MessageIcon::Information,
                              MessageButtons::Ok};
    }
};

// The dialog's one list, whichever set-up names it.
QTreeWidget* List(const frmExclude& d) { return Named<QTreeWidget>(d, d.setup().listName.toLatin1().constData()); }

// Compares the four fields one at a time, so a failure names the field that differs rather than
// reporting a whole request.
void ExpectSameMessage(const MessageRequest& shown, const MessageRequest& expected) {
    EXPECT_EQ(shown.title, expected.title);
    EXPECT_EQ(shown.text, expected.text);
    EXPECT_EQ(shown.icon, expected.icon);
    EXPECT_EQ(shown.buttons, expected.buttons);
}

// One table drives all three set-ups: the object name, caption, list name, cmdCustom and lblHelp
// follow the set-up, while the five shared buttons, their texts and the default OK are the same
// for each.
TEST_F(ExcludeDialog, TheThreeSetUpsDifferOnlyWhereTheyShould) {
    struct Case {
        const ExcludeSetup& setup;
        QString name, caption, list;
        bool custom, help;
    };
    const Case cases[] = {
        {kExcludeS, "frmExcludeS", "Do NOT scan these locations", "listNotScan", false, false},
        {kExcludeT, "frmExcludeT", "Do NOT trace changes under these locations", "listNotTrack", true, false},
        {kFingerprint, "frmFingerprint", "Fingerprint list", "listFingerprint", true, true},
    };
    for (const Case& c : cases) {
        frmExclude d(c.setup, Services());
        EXPECT_EQ(d.objectName(), c.name);
        EXPECT_EQ(d.windowTitle(), c.caption);
        EXPECT_EQ(List(d)->objectName(), c.list);
        // Exactly one tree widget, so the list found by the set-up's name is the only list the
        // dialog has.
        EXPECT_EQ(d.findChildren<QTreeWidget*>().size(), 1);
        const auto* custom = d.findChild<QPushButton*>("cmdCustom");
        EXPECT_EQ(custom != nullptr, c.custom) << c.name.toStdString();
        if (custom) {
            EXPECT_EQ(custom->text(), "Add custom folder...");
        }
        const std::pair<QPushButton*, QString> buttons[] = {{Named<QPushButton>(d, "cmdAdd"), "Add..."},
                                                            {Named<QPushButton>(d, "cmdRemove"), "Remove"},
                                                            {Named<QPushButton>(d, "cmdRemoveAll"), "Remove All"},
                                                            {Named<QPushButton>(d, "cmdDefault"), "Default"},
                                                            {Named<QPushButton>(d, "cmdOk"), "&OK"}};
        for (const auto& [button, text] : buttons) EXPECT_EQ(button->text(), text);
        EXPECT_TRUE(Named<QPushButton>(d, "cmdOk")->isDefault());
        EXPECT_EQ(d.findChild<QLabel*>("lblHelp") != nullptr, c.help) << c.name.toStdString();
    }
    // The settings section each set-up reads at opening and rewrites on OK.
    EXPECT_EQ(kExcludeS.section, "ExcludeS");
    EXPECT_EQ(kExcludeT.section, "ExcludeT");
    EXPECT_EQ(kFingerprint.section, "Fingerprint");
}

// Three picks are queued: C:\Temp twice, then the root of D:. The second pick is refused, and the
// picker is still asked, which makes three calls in all.
TEST_F(ExcludeDialog, PickingAFolderAddsItsDriveFormOnceAndRefusesItTheSecondTime) {
    picker.answers = {Folder('C', "Temp"), Folder('C', "Temp"), Folder('D', "")};
    frmExclude d(kExcludeS, Services());
    QTest::mouseClick(Named<QPushButton>(d, "cmdAdd"), Qt::LeftButton);
    // A picked folder becomes its drive form: the letter, the path in upper case and one trailing
    // backslash, so "Temp" on C: becomes C:\TEMP\.
    EXPECT_EQ(Items(*List(d)), QStringList{"C:\\TEMP\\"});
    EXPECT_TRUE(messages.shown.empty());

    QTest::mouseClick(Named<QPushButton>(d, "cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(Items(*List(d)), QStringList{"C:\\TEMP\\"});
    ASSERT_EQ(messages.shown.size(), 1u);
    ExpectSameMessage(messages.shown[0], DuplicateMessage("C:\\TEMP\\"));

    // The root of a drive ends in its one "\".
    d.AddCommand();
    // AddCommand goes the same way as clicking cmdAdd, so the root of D: is appended after the
    // earlier entry, not sorted in.
    EXPECT_EQ(Items(*List(d)), (QStringList{"C:\\TEMP\\", "D:\\"}));
    EXPECT_EQ(picker.asked, 3);
}

// The picker first answers an empty string, then a temporary folder that lies under no fake
// drive's folder. Neither has a drive form, so the list stays empty and no message box is shown,
// though both answers are taken.
TEST_F(ExcludeDialog, ACancelledPickOrAFolderOfNoDriveAddsNothingSilently) {
    const TempDir outside;
    picker.answers = {QString(), QString::fromStdString(outside.path().string())};
    frmExclude d(kExcludeS, Services());
    d.AddCommand();
    d.AddCommand();
    EXPECT_EQ(picker.asked, 2);
    EXPECT_TRUE(Items(*List(d)).isEmpty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ExcludeDialog, ACustomFolderIsTakenUpperCasedAndRefusedWhenListed) {
    settings.WriteSetting("ExcludeT", "file1", "C:\\TEMP\\");
    messages.inputs = {QString("c:\\temp")};
    frmExclude d(kExcludeT, Services());
    QTest::mouseClick(Named<QPushButton>(d, "cmdCustom"), Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Add custom folder");
    EXPECT_EQ(messages.asked[0].title, "Korvela Quorin");
    // The input box opens with empty text, not with the last entry or the selected one.
    EXPECT_EQ(messages.asked[0].defaultText, "");
    ASSERT_EQ(messages.shown.size(), 1u);
    ExpectSameMessage(messages.shown[0], DuplicateMessage("C:\\TEMP\\"));
    EXPECT_EQ(Items(*List(d)), QStringList{"C:\\TEMP\\"});
}

// What a user may type: a full path, mapped to its drive form as a picked folder is, or a drive
// form of a known drive. Anything else is refused with a message that says what is accepted; a
// cancelled box or an empty text adds nothing, silently.
TEST_F(ExcludeDialog, ATypedFolderIsAFullPathOrADriveFormAndAnythingElseIsRefused) {
    // E: is removable and not ready, but it is known, so the typed "E:\Photos\" is still accepted
    // as a drive form.
    drives.drives().push_back(MakeDrive('E', kDriveRemovable, false));
    const TempDir outside;
    const QString refused = QStringLiteral("refused");
    const QString nothing = QStringLiteral("nothing");
    const struct {
        std::optional<QString> typed;
        QString result;  // the new entry, or `refused`, or `nothing`
    } cases[] = {
        {QString::fromStdString((Root('C') / "home/anna/tmp").string()), "C:\\HOME\\ANNA\\TMP\\"},
        {QString::fromStdString(Root('D').string()) + "/music/", "D:\\MUSIC\\"},
        {QString::fromStdString((Root('C') / "home/anna/../bob").string()), "C:\\HOME\\BOB\\"},
        {QString("c:\\home\\anna\\docs"), "C:\\HOME\\ANNA\\DOCS\\"},
        {QString("d:"), "D:\\"},
        {QString("E:\\Photos\\"), "E:\\PHOTOS\\"},  // a drive not mounted now is still a drive
        {QString::fromStdString(outside.path().string()), refused},
        {QString("q:\\x"), refused},
        {QString("c:/home"), refused},
        {QString("cd:\\x"), refused},
        {QString("home/anna"), refused},
        {QString("not a path"), refused},
        {QString(), nothing},
        {std::nullopt, nothing},
    };
    // One dialog serves every case: each case compares against the list as it stood before, so
    // accepted entries pile up and a later duplicate would be refused.
    frmExclude d(kExcludeT, Services());
    for (const auto& c : cases) {
        // std::nullopt is what the fake input box returns for Cancel; the label names it in the
        // failure output.
        const std::string label = c.typed.value_or("(cancelled)").toStdString();
        const QStringList before = Items(*List(d));
        messages.shown.clear();
        messages.inputs = {c.typed};
        d.CustomCommand();
        if (c.result == refused) {
            ASSERT_EQ(messages.shown.size(), 1u) << label;
            // A refusal repeats the typed text followed by kCustomFolderRefused, with a warning
            // icon rather than the duplicate box's information icon.
            EXPECT_EQ(messages.shown[0].text, *c.typed + kCustomFolderRefused);
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
            EXPECT_EQ(Items(*List(d)), before) << label;
        } else if (c.result == nothing) {
            EXPECT_TRUE(messages.shown.empty()) << label;
            EXPECT_EQ(Items(*List(d)), before) << label;
        } else {
            EXPECT_TRUE(messages.shown.empty()) << label;
            EXPECT_EQ(Items(*List(d)), before + QStringList{c.result}) << label;
        }
    }
}

TEST_F(ExcludeDialog, DefaultReplacesTheListWithTheDefaultEntries) {
    drives.drives() = {MakeDrive('C', kDriveFixed), MakeDrive('E', kDriveCdRom, false), MakeDrive('R', kDriveRamDisk)};
    // The cache variable points into C:'s folder, so the cache entry maps to a C: drive form
    // instead of being left out.
    const ScopedEnv cache("XDG_CACHE_HOME", (Root('C') / "home/anna/.cache").string());
    settings.WriteSetting("ExcludeS", "file1", "C:\\OLD\\");
    frmExclude d(kExcludeS, Services());
    QTest::mouseClick(Named<QPushButton>(d, "cmdDefault"), Qt::LeftButton);
    EXPECT_EQ(Items(*List(d)), (QStringList{"C:\\LOST+FOUND\\", "R:\\LOST+FOUND\\", "C:\\TMP\\", "C:\\VAR\\TMP\\",
                                            "C:\\VAR\\CACHE\\", "C:\\VAR\\LOG\\", "C:\\HOME\\ANNA\\.CACHE\\"}));
    // Nothing is stored before OK.
    EXPECT_EQ(settings.ReadSection("ExcludeS"), (SettingPairs{{"file1", "C:\\OLD\\"}}));
}

// Remove needs a selected item. Remove All empties the list and sets column 0 to
// kEmptyColumnWidth. OK on the empty list clears the stored section.
TEST_F(ExcludeDialog, RemoveTakesTheSelectedItemAndAnEmptyListGetsItsFixedWidth) {
    WriteEntries(settings, "ExcludeS", {"C:\\A\\", "C:\\B\\", "C:\\C\\"});
    frmExclude d(kExcludeS, Services());
    // Both the selection and the current item are cleared, so Remove has nothing to act on and the
    // three entries remain.
    List(d)->clearSelection();
    List(d)->setCurrentItem(nullptr);
    QTest::mouseClick(Named<QPushButton>(d, "cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(Items(*List(d)).size(), 3);  // nothing selected: nothing removed

    // Selecting the middle of three items removes only that one, and A and C keep their order.
    List(d)->topLevelItem(1)->setSelected(true);
    QTest::mouseClick(Named<QPushButton>(d, "cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(Items(*List(d)), (QStringList{"C:\\A\\", "C:\\C\\"}));
    QTest::mouseClick(Named<QPushButton>(d, "cmdRemoveAll"), Qt::LeftButton);
    EXPECT_TRUE(Items(*List(d)).isEmpty());
    EXPECT_EQ(List(d)->columnWidth(0), kEmptyColumnWidth);
    d.RemoveCommand();  // an empty list: nothing happens

    QTest::mouseClick(Named<QPushButton>(d, "cmdOk"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // An empty list saves as an empty section: the three file keys seeded earlier are gone.
    EXPECT_TRUE(settings.ReadSection("ExcludeS").empty());
}

// Picks D:\Music, C:\Temp, C:\Home/anna in that order. OK saves them as file1 to file3 in the
// order they were added, not sorted, and a second dialog shows them in the same order. The inner
// scope ends the first dialog before the store is read.
TEST_F(ExcludeDialog, OkSavesTheListInOrderAndTheNextOpeningShowsItSo) {
    picker.answers = {Folder('D', "Music"), Folder('C', "Temp"), Folder('C', "Home/anna")};
    {
        frmExclude d(kExcludeT, Services());
        for (int i = 0; i < 3; ++i) d.AddCommand();
        d.OkCommand();
    }
    const SettingPairs expected = {{"file1", "D:\\MUSIC\\"}, {"file2", "C:\\TEMP\\"}, {"file3", "C:\\HOME\\ANNA\\"}};
    EXPECT_EQ(settings.ReadSection("ExcludeT"), expected);
    frmExclude again(kExcludeT, Services());
    EXPECT_EQ(Items(*List(again)), (QStringList{"D:\\MUSIC\\", "C:\\TEMP\\", "C:\\HOME\\ANNA\\"}));
    // Each set-up writes only its own section; the ExcludeT dialog leaves ExcludeS untouched.
    EXPECT_TRUE(settings.ReadSection("ExcludeS").empty());
}

// settings.failure makes the store's write fail. OK then shows an error box carrying the store's
// message and does not accept, so the dialog keeps the unsaved list.
TEST_F(ExcludeDialog, OkThatCannotSaveSaysWhyAndStaysOpenWithTheList) {
    picker.answers = {Folder('D', "Music")};
    frmExclude d(kExcludeS, Services());
    d.AddCommand();
    settings.failure = "Read-only file system";
    d.OkCommand();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(Items(*List(d)), QStringList{"D:\\MUSIC\\"});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("The settings could not be saved: Read-only file system"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

// The dialog keeps each entry as its bytes: one that is not UTF-8 (an old Latin-1 folder name)
// shows escaped, and OK and Remove leave it as it was in settings.ini.
TEST_F(ExcludeDialog, AnEntryThatIsNotUtf8ShowsEscapedAndSurvivesOkAndRemove) {
    // A real ini file in the fixture's folder is used, so the bytes on disk can be compared before
    // and after OK.
    IniSettingsStore ini(dir / "settings.ini");
    const std::string latin1 = "C:\\CAF\xc9\\";
    ASSERT_TRUE(WriteEntries(ini, "ExcludeS", {"C:\\TMP\\", latin1}));
    const std::string before = ReadAll(dir / "settings.ini");
    ASSERT_NE(before.find(latin1), std::string::npos) << before;
    frmExclude d(kExcludeS, SettingsServices{ini, drives, messages, help, picker, commands});
    // The byte that is not UTF-8 shows as a backslash-x escape in the item text, while the entry
    // behind the item keeps the raw byte.
    EXPECT_EQ(Items(*List(d)), (QStringList{"C:\\TMP\\", "C:\\CAF\\xc9\\"}));
    d.OkCommand();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // OK with unchanged entries writes the file back byte for byte as it was.
    EXPECT_EQ(ReadAll(dir / "settings.ini"), before);

    List(d)->topLevelItem(0)->setSelected(true);
    d.RemoveCommand();
    EXPECT_EQ(Items(*List(d)), QStringList{"C:\\CAF\\xc9\\"});
    d.OkCommand();
    // After the first entry is removed, the escaped item is saved as its original raw bytes, not
    // as the text the list displays.
    EXPECT_EQ(ReadEntries(ini, "ExcludeS"), ExclusionEntries{latin1});
}

// Each of the three ways of leaving is tried on a fresh dialog after an add, a Default and a
// Remove All. Each must hide the dialog, report Rejected, and leave both the write count and the
// seeded entries as they were.
TEST_F(ExcludeDialog, CancelEscAndTheCloseBoxDiscardEveryChange) {
    const std::pair<const char*, std::function<void(frmExclude&)>> ways[] = {
        {"Cancel", [](frmExclude& d) { Named<QPushButton>(d, "cmdCancel")->click(); }},
        {"Esc", [](frmExclude& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](frmExclude& d) { d.close(); }},
    };
    WriteEntries(settings, "ExcludeS", {"C:\\A\\", "C:\\B\\"});
    // The count is taken after the seeding writes, so only writes caused by the dialogs would
    // change it.
    const int writes = settings.writes();
    for (const auto& [way, leave] : ways) {
        picker.answers = {Folder('C', "Temp")};
        frmExclude d(kExcludeS, Services());
        // The dialog is shown first, so isVisible() turning false proves that leaving closed it.
        d.show();
        d.AddCommand();
        d.DefaultCommand();
        d.RemoveAllCommand();
        leave(d);
        EXPECT_FALSE(d.isVisible()) << way;
        EXPECT_EQ(d.result(), QDialog::Rejected) << way;
        EXPECT_EQ(settings.writes(), writes) << way;
        EXPECT_EQ(ReadEntries(settings, "ExcludeS"), (ExclusionEntries{"C:\\A\\", "C:\\B\\"})) << way;
    }
}

}  // namespace
