/*
 * Tests the compare dialog and its helpers. CompareEntryText is checked for joining a SnapShot's
 * name and comment with three spaces. PreselectedPair is checked for picking the starting pair
 * from the row count and the user's picks. frmCompare is checked for the first list offering every
 * SnapShot and the second every one but the first choice, for OK waiting until both are chosen,
 * for the stored names coming back, and for Cancel and Escape giving no choice. Dialog builds the
 * window with a given preselected pair and finds its controls by object name.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/CompareEntry.h"
#include "app/frmCompare.h"

using namespace quorin;

namespace {

// The default list for the dialog; its second entry has an empty comment, and its third a comment
// holding three spaces.
const std::vector<SnapshotEntry> kSnapshots = {
    {"01/02/2024 10:00:00", "before the update"},
    {"02/02/2024 10:00:00", ""},
    {"03/02/2024 10:00:00", "after   the update"},  // three spaces of its own
};

// The texts of a combo box's items, in order.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

// chosen is the pair the dialog starts with; an empty pair starts with nothing chosen.
struct Dialog {
    explicit Dialog(ComparePair chosen, const std::vector<SnapshotEntry>& snapshots = kSnapshots)
        : window(snapshots, chosen) {}
    QLabel* missing() { return window.findChild<QLabel*>(QStringLiteral("lblMissing")); }
    QComboBox* first() { return window.findChild<QComboBox*>(QStringLiteral("cmbFirst")); }
    QComboBox* second() { return window.findChild<QComboBox*>(QStringLiteral("cmbSecond")); }
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    frmCompare window;
};

}  // namespace

// An empty comment still leaves the three trailing spaces, and a comment's own spaces are kept as
// they are.
TEST(CompareEntry, IsTheNameThreeSpacesAndTheComment) {
    const std::pair<SnapshotEntry, const char*> cases[] = {
        {{"01/02/2024 10:00:00", "before"}, "01/02/2024 10:00:00   before"},
        {{"01/02/2024 10:00:00", ""}, "01/02/2024 10:00:00   "},
        {{"01/02/2024", "a   b"}, "01/02/2024   a   b"},
    };
    for (const auto& [snapshot, text] : cases) EXPECT_EQ(CompareEntryText(snapshot), text);
}

// With {1}, the first list stands on the second entry, and the second list holds the other two
// with nothing chosen.
TEST(CompareDialog, OffersTheSelectedSnapShotFirstAndEveryOtherSecond) {
    Dialog dialog({1});
    EXPECT_EQ(dialog.window.windowTitle(), QStringLiteral("Compare SnapShots"));
    EXPECT_TRUE(dialog.window.isModal());
    EXPECT_EQ(dialog.window.findChild<QLabel*>(QStringLiteral("lblProgress"))->text(),
              QStringLiteral("Select two SnapShots to compare"));
    EXPECT_TRUE(dialog.button("cmdOK")->isDefault());
    EXPECT_EQ(Items(dialog.first()), (QStringList{"01/02/2024 10:00:00   before the update", "02/02/2024 10:00:00   ",
                                                  "03/02/2024 10:00:00   after   the update"}));
    EXPECT_EQ(dialog.first()->currentIndex(), 1);
    EXPECT_EQ(Items(dialog.second()),
              (QStringList{"01/02/2024 10:00:00   before the update", "03/02/2024 10:00:00   after   the update"}));
    EXPECT_EQ(dialog.second()->currentIndex(), -1);

    // A new first choice asks for a new second one.
    dialog.second()->setCurrentIndex(0);
    // Choosing the third entry first rebuilds the second list without it and clears the earlier
    // second choice.
    dialog.first()->setCurrentIndex(2);
    EXPECT_EQ(Items(dialog.second()),
              (QStringList{"01/02/2024 10:00:00   before the update", "02/02/2024 10:00:00   "}));
    EXPECT_EQ(dialog.second()->currentIndex(), -1);
}

// {2} chooses the third entry first, so the second list holds entries 0 and 1; index 1 there is
// kSnapshots[1].
TEST(CompareDialog, CompareWaitsForBothChoicesThenHandsBackTheNames) {
    Dialog dialog({2});
    dialog.window.show();
    dialog.button("cmdOK")->click();
    EXPECT_TRUE(dialog.window.isVisible());
    EXPECT_FALSE(dialog.window.choice());

    dialog.second()->setCurrentIndex(1);
    dialog.button("cmdOK")->click();
    EXPECT_FALSE(dialog.window.isVisible());
    EXPECT_EQ(dialog.window.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.window.choice());
    EXPECT_EQ(dialog.window.choice()->first, "03/02/2024 10:00:00");
    EXPECT_EQ(dialog.window.choice()->second, "02/02/2024 10:00:00");
}

// An item shows a byte that is not UTF-8 or a tab as an escape, and a name may hold three spaces
// of its own: the choice is the SnapShots' names as stored, never read back from the items.
TEST(CompareDialog, HandsBackTheStoredNamesWhateverTheItemsShow) {
    // The first name has a byte that is not UTF-8 and a comment with a tab, and the second name
    // holds three spaces of its own.
    const std::vector<SnapshotEntry> odd = {
        {"01/02/2024 10:00:00\xff", "a\tb"}, {"02/02/2024   10:00:00", ""}, {"03/02/2024 10:00:00", "c"}};
    Dialog dialog({2}, odd);
    EXPECT_EQ(Items(dialog.second()), (QStringList{"01/02/2024 10:00:00\\xff   a\\tb", "02/02/2024   10:00:00   "}));
    // OK is clicked once per second choice, and each time the choice is read again from the stored
    // names.
    for (int second : {0, 1}) {
        dialog.second()->setCurrentIndex(second);
        dialog.button("cmdOK")->click();
        ASSERT_TRUE(dialog.window.choice());
        EXPECT_EQ(dialog.window.choice()->first, odd[2].displayName);
        EXPECT_EQ(dialog.window.choice()->second, odd[std::size_t(second)].displayName);
    }
}

// Compare with a list left empty once did nothing at all; it says what it waits for.
TEST(CompareDialog, AnEmptyChoiceIsNamedAndTheDialogStays) {
    // With an empty pair, the second list stays empty until a first choice is made.
    Dialog dialog({});
    dialog.window.show();
    EXPECT_EQ(dialog.first()->currentIndex(), -1);
    EXPECT_EQ(dialog.second()->count(), 0);
    EXPECT_FALSE(dialog.missing()->isVisible());
    dialog.button("cmdOK")->click();
    EXPECT_FALSE(dialog.window.choice());
    EXPECT_TRUE(dialog.missing()->isVisible());
    EXPECT_EQ(dialog.missing()->text(),
              QStringLiteral("Choose the SnapShot to compare, then the one to compare it with."));

    // Choosing the first entry fills the second list with the other two entries.
    dialog.first()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.missing()->isVisible());
    EXPECT_EQ(dialog.second()->count(), 2);
    dialog.button("cmdOK")->click();
    EXPECT_TRUE(dialog.window.isVisible());
    EXPECT_TRUE(dialog.missing()->isVisible());
    EXPECT_EQ(dialog.missing()->text(), QStringLiteral("Choose the SnapShot to compare it with."));

    // In the second list of entries 1 and 2, index 1 is kSnapshots[2].
    dialog.second()->setCurrentIndex(1);
    EXPECT_FALSE(dialog.missing()->isVisible());
    dialog.button("cmdOK")->click();
    ASSERT_TRUE(dialog.window.choice());
    EXPECT_EQ(dialog.window.choice()->second, kSnapshots[2].displayName);
}

// Fewer than two rows give no pair. No picks, or three picks, give the last two rows, 3 and 4 of
// 5. One pick i gives (i, last), but the last row itself gives {3,4}. Two picks give those two.
TEST(CompareDialog, PreselectsThePreviousAndTheLatestUnlessTheUserPicked) {
    struct Case {
        int count;
        std::vector<int> selected;
        ComparePair pair;
    };
    const Case cases[] = {
        {0, {}, {}},      {1, {0}, {}},     {2, {}, {0, 1}},     {5, {}, {3, 4}},
        {5, {4}, {3, 4}}, {5, {1}, {1, 4}}, {5, {0, 2}, {0, 2}}, {5, {0, 1, 2}, {3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreselectedPair(c.count, c.selected), c.pair)
            << c.count << " rows, " << c.selected.size() << " picked";

    // Both lists show the pair; Compare takes it at once.
    Dialog dialog(PreselectedPair(3, {}));
    EXPECT_EQ(dialog.first()->currentIndex(), 1);
    // PreselectedPair(3, {}) is {1, 2}, and the second list, which leaves out entry 1, shows entry
    // 2.
    EXPECT_EQ(dialog.second()->currentText(), QStringLiteral("03/02/2024 10:00:00   after   the update"));
    dialog.button("cmdOK")->click();
    ASSERT_TRUE(dialog.window.choice());
    EXPECT_EQ(dialog.window.choice()->first, kSnapshots[1].displayName);
    EXPECT_EQ(dialog.window.choice()->second, kSnapshots[2].displayName);
}

// A second choice is made before closing, so the empty choice comes from Cancel or Escape, not
// from a missing pick.
TEST(CompareDialog, CancelAndEscapeCloseWithoutAChoice) {
    for (bool escape : {false, true}) {
        Dialog dialog({0});
        dialog.window.show();
        dialog.second()->setCurrentIndex(0);
        if (escape)
            QTest::keyClick(&dialog.window, Qt::Key_Escape);
        else
            dialog.button("cmdCancel")->click();
        EXPECT_FALSE(dialog.window.isVisible());
        EXPECT_EQ(dialog.window.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.window.choice());
    }
}
