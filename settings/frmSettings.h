#pragma once
// The Settings dialog: the four trace switches, the two exclusion switches with the "..." buttons
// that open the exclusion dialogs, the "..." button of the Fingerprint list and its switch Rehash
// (off unless set, written by OK only when changed), the drives of the daily SnapShot with the
// button that turns its timer on or off, Help, OK (saves), Cancel (writes nothing) and Defaults.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

#include "settings/SettingsServices.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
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
    void FingerprintListCommand();
    // Turns the daily SnapShot's timer on or off at once (no OK needed): it is no setting of the
    // file but the user's systemd timer.
    void TimerCommand();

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
    QLabel* lblFingerprint = nullptr;
    QPushButton* cmdFingerprint = nullptr;
    QCheckBox* chkRehash = nullptr;
    QCheckBox* chkPackages = nullptr;  // the switch Packages
    QGroupBox* fmeSchedule = nullptr;
    QLabel* lblScheduled = nullptr;
    QListWidget* lstScheduled = nullptr;
    QLabel* lblTimer = nullptr;
    QPushButton* cmdTimer = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDefaults = nullptr;

    void CreateControls();
    void ReadSwitches();
    void ReadSchedule();
    void ShowTimer();
    // The letters ticked in lstScheduled, in list order.
    std::string TickedLetters() const;
    // The boxes in the order of their keys: SizeChanges, DateChanges, ExScan, ExTrack, ModeChanges,
    // MovedFiles.
    std::array<QCheckBox*, 6> Boxes() const { return {chkSize, chkDate, chkScan, chkTrace, chkMode, chkMoved}; }

    SettingsServices services_;
    std::string scheduled_;  // the letters the settings named when the dialog opened
    bool timerOn_ = false;
    bool rehash_ = false;   // the switch Rehash as read when the dialog opened
    bool packages_ = true;  // and Packages
    std::function<void(QDialog&)> dialogRunner_;
};

}  // namespace quorin
