#pragma once
// The Settings dialog: the four trace switches, the two exclusion switches with the "..." buttons
// that open the exclusion dialogs, Help, OK (saves), Cancel (writes nothing) and Defaults.
#include <QDialog>

#include <array>
#include <functional>

#include "settings/SettingsServices.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorin {

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(SettingsServices services, QWidget* parent = nullptr);

    // Seam: how the exclusion dialogs are shown (default: modally).
    void setDialogRunner(std::function<void(QDialog&)> runner) { dialogRunner_ = std::move(runner); }

    void OkCommand();
    void DefaultsCommand();
    void HelpCommand();
    void ScanListCommand();
    void TraceListCommand();

private:
    QGroupBox* fmeTrace = nullptr;
    QCheckBox* chkDate = nullptr;
    QLabel* lblDate = nullptr;
    QCheckBox* chkSize = nullptr;
    QLabel* lblSize = nullptr;
    QCheckBox* chkMode = nullptr;
    QLabel* lblMode = nullptr;
    QCheckBox* chkMoved = nullptr;
    QLabel* lblMoved = nullptr;
    QGroupBox* fmeExclude = nullptr;
    QCheckBox* chkScan = nullptr;
    QPushButton* cmdScan = nullptr;
    QCheckBox* chkTrace = nullptr;
    QPushButton* cmdTrace = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDefaults = nullptr;

    void CreateControls();
    void ReadSwitches();
    // The boxes in the order of their keys: SizeChanges, DateChanges, ExScan, ExTrack, ModeChanges,
    // MovedFiles.
    std::array<QCheckBox*, 6> Boxes() const { return {chkSize, chkDate, chkScan, chkTrace, chkMode, chkMoved}; }

    SettingsServices services_;
    std::function<void(QDialog&)> dialogRunner_;
};

}  // namespace quorin
