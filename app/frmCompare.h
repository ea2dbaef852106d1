#pragma once
// "Compare SnapShots": the user picks two SnapShots of the selected drive. The second list offers
// every SnapShot but the first choice, and starts without a choice each time the first changes.
// Compare with a list left without a choice says which is missing.
// The main window runs it modally and, when it closes with Compare, starts the comparison with
// the two display names. Each item stands for the SnapShot at its position; its text only shows it.
#include <QDialog>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CompareEntry.h"
#include "store/SnapshotStore.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quorin {

class frmCompare : public QDialog {
    Q_OBJECT
public:
    // preselected: the positions of the SnapShots chosen from the start (PreselectedPair).
    frmCompare(const std::vector<SnapshotEntry>& snapshots, ComparePair preselected, QWidget* parent = nullptr);

    // The display names chosen, first and second, once Compare closed the dialog.
    const std::optional<std::pair<std::string, std::string>>& choice() const { return choice_; }

private:
    void cmbFirst_Click();
    void cmdOK_Click();

    std::vector<std::string> names_;  // the display names, as stored: item i of cmbFirst is names_[i]
    std::optional<std::pair<std::string, std::string>> choice_;

    QLabel* lblProgress = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbFirst = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbSecond = nullptr;
    QLabel* imgCompare = nullptr;
    QLabel* lblMissing = nullptr;  // what Compare still waits for
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace quorin
