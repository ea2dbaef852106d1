/*
 * Builds the Settings dialog and moves its values between the settings store and the widgets. The
 * constructor creates the controls, then reads the switches, the scheduled drives and the timer
 * state, in that order. The switch reads pair the four keys of kSwitchKeys by index with the first
 * four boxes of Boxes(). OkCommand writes those four every time, but writes Rehash, Packages and
 * the scheduled letters only when they differ from what was read, and stops at the first failed
 * write with the dialog left open. The timer button acts at once through CommandRunner, outside OK
 * and Cancel. The three "..." buttons open frmExclude through dialogRunner_, and each of those
 * dialogs saves its own list.
 */
#include "settings/frmSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "config/ScheduledDrives.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"
#include "platform/qt/VisibleString.h"
#include "resources/Pictures.h"
#include "settings/DailyTimer.h"
#include "settings/frmExclude.h"

namespace quorin {

namespace {

// Returns the widget it was given, so a control can be created and named in one expression.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Word-wrapped, with a 6-pixel gap below that separates it from the next check box.
QLabel* note(const QString& text, const char* name, QWidget* parent) {
    auto* l = named(new QLabel(text, parent), name);
    l->setWordWrap(true);
    // Indented under its check box's caption, as an explanation of it.
    l->setContentsMargins(22, 0, 0, 6);
    return l;
}

}  // namespace

// The default runner shows each exclusion dialog modally with exec; setDialogRunner can replace
// it. CreateControls must come first because every read that follows fills its widgets.
frmSettings::frmSettings(SettingsServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services),
      dialogRunner_([](QDialog& dialog) { dialog.exec(); }) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    CreateControls();
    ReadSwitches();
    ReadSchedule();
    ShowTimer();
}

void frmSettings::CreateControls() {
    fmeTrace = named(new QGroupBox(QStringLiteral("Trace options"), this), "fmeTrace");
    chkDate = named(new QCheckBox(QStringLiteral("Trace changes in Date Last Modified"), fmeTrace), "chkDate");
    lblDate = note(
        QStringLiteral("Selecting this option will detect file modification, even if a file size remains unchanged."),
        "lblDate", fmeTrace);
    chkSize = named(new QCheckBox(QStringLiteral("Trace changes in File Size"), fmeTrace), "chkSize");
    lblSize = note(QStringLiteral("Selecting this option will detect file modification,  regarding it's size changes."),
                   "lblSize", fmeTrace);
    chkMode = named(new QCheckBox(QStringLiteral("Trace permission and owner changes"), fmeTrace), "chkMode");
    lblMode = note(QStringLiteral("Selecting this option will report a file whose permissions, owner or group "
                                  "changed, when both SnapShots record them."),
                   "lblMode", fmeTrace);
    chkMoved = named(new QCheckBox(QStringLiteral("Show moved files as moves"), fmeTrace), "chkMoved");
    lblMoved = note(QStringLiteral("Selecting this option will report a file that was renamed or moved as one move "
                                   "from its old path to its new one, instead of a deleted and a new file."),
                    "lblMoved", fmeTrace);
    // Unlike the four trace boxes, this one has no note label; its explanation is the tool tip.
    chkPackages = named(new QCheckBox(QStringLiteral("Explain changes by package"), fmeTrace), "chkPackages");
    chkPackages->setToolTip(
        QStringLiteral("Each change says which installed package owns the file and whether the "
                       "package manager's log explains it."));
    auto* trace = new QVBoxLayout(fmeTrace);
    for (QWidget* w : std::initializer_list<QWidget*>{chkDate, lblDate, chkSize, lblSize, chkMode, lblMode, chkMoved,
                                                      lblMoved, chkPackages})
        trace->addWidget(w);

    fmeExclude = named(new QGroupBox(QStringLiteral("Exclude options"), this), "fmeExclude");
    chkScan = named(new QCheckBox(QStringLiteral("Do NOT scan these locations"), fmeExclude), "chkScan");
    cmdScan = named(new QPushButton(QStringLiteral("..."), fmeExclude), "cmdScan");
    chkTrace =
        named(new QCheckBox(QStringLiteral("Do NOT trace changes under these locations"), fmeExclude), "chkTrace");
    cmdTrace = named(new QPushButton(QStringLiteral("..."), fmeExclude), "cmdTrace");
    lblFingerprint =
        named(new QLabel(QStringLiteral("Fingerprint the files under these locations"), fmeExclude), "lblFingerprint");
    cmdFingerprint = named(new QPushButton(QStringLiteral("..."), fmeExclude), "cmdFingerprint");
    cmdFingerprint->setToolTip(QStringLiteral("Fingerprint list"));
    chkRehash = named(new QCheckBox(QStringLiteral("Read every fingerprinted file at each scan (slower)"), fmeExclude),
                      "chkRehash");
    chkRehash->setToolTip(QStringLiteral(
        "Unchecked, a scan keeps the previous fingerprint of a file whose inode, size, modified time and "
        "status-change time are all unchanged."));
    // Two columns: captions stretch in column 0, and the narrow "..." buttons sit in column 1.
    // chkRehash, on row 3, spans both.
    auto* exclude = new QGridLayout(fmeExclude);
    exclude->addWidget(chkScan, 0, 0);
    exclude->addWidget(cmdScan, 0, 1);
    exclude->addWidget(chkTrace, 1, 0);
    exclude->addWidget(cmdTrace, 1, 1);
    exclude->addWidget(lblFingerprint, 2, 0);
    exclude->addWidget(cmdFingerprint, 2, 1);
    exclude->addWidget(chkRehash, 3, 0, 1, 2);
    exclude->setColumnStretch(0, 1);
    // autoDefault is off, as on every button but OK, so Enter always reaches cmdOK.
    for (QPushButton* b : {cmdScan, cmdTrace, cmdFingerprint}) {
        b->setFixedWidth(36);
        b->setAutoDefault(false);
    }

    // All the boxes are checked by design: the state a box keeps when its stored value can't be shown.
    for (QCheckBox* box : Boxes()) box->setChecked(true);

    fmeSchedule = named(new QGroupBox(QStringLiteral("Daily SnapShot"), this), "fmeSchedule");
    lblScheduled = named(
        new QLabel(QStringLiteral("Drives to take a SnapShot of every day (C: when none is ticked):"), fmeSchedule),
        "lblScheduled");
    lblScheduled->setWordWrap(true);
    lblScheduled->setAlignment(Qt::AlignLeft | Qt::AlignBottom);  // with its list, whatever room is left over
    lstScheduled = named(new QListWidget(fmeSchedule), "lstScheduled");
    // The fixed height keeps the list from taking the room the label's bottom alignment is meant
    // to absorb.
    lstScheduled->setFixedHeight(76);
    lblTimer = named(new QLabel(fmeSchedule), "lblTimer");
    lblTimer->setWordWrap(true);
    cmdTimer = named(new QPushButton(fmeSchedule), "cmdTimer");
    cmdTimer->setAutoDefault(false);
    auto* timer = new QHBoxLayout;
    timer->addWidget(lblTimer, 1);
    timer->addWidget(cmdTimer);
    auto* schedule = new QVBoxLayout(fmeSchedule);
    schedule->addWidget(lblScheduled);
    schedule->addWidget(lstScheduled);
    schedule->addLayout(timer);

    cmdHelp = named(new QPushButton(this), "cmdHelp");
    cmdHelp->setIcon(QIcon(QString::fromLatin1(pictures::kHelp)));
    cmdHelp->setIconSize(QSize(28, 28));
    cmdHelp->setFixedSize(40, 40);
    cmdHelp->setToolTip(QStringLiteral("Help"));
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    cmdHelp->setAutoDefault(false);
    lblHelp =
        named(new QLabel(QStringLiteral("Refer to the Help topics for a more detailed explanation"), this), "lblHelp");
    lblHelp->setWordWrap(true);

    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel");
    cmdDefaults = named(new QPushButton(QStringLiteral("&Defaults"), this), "cmdDefaults");
    for (QPushButton* b : {cmdCancel, cmdDefaults}) b->setAutoDefault(false);

    auto* help = new QHBoxLayout;
    help->addWidget(cmdHelp);
    help->addWidget(lblHelp, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefaults);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fmeTrace);
    layout->addWidget(fmeExclude);
    layout->addWidget(fmeSchedule);
    layout->addLayout(help);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmSettings::OkCommand);
    // Esc and the close box run reject too: Cancel's "close without writing".
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDefaults, &QPushButton::clicked, this, &frmSettings::DefaultsCommand);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSettings::HelpCommand);
    connect(cmdScan, &QPushButton::clicked, this, &frmSettings::ScanListCommand);
    connect(cmdTrace, &QPushButton::clicked, this, &frmSettings::TraceListCommand);
    connect(cmdFingerprint, &QPushButton::clicked, this, &frmSettings::FingerprintListCommand);
    connect(cmdTimer, &QPushButton::clicked, this, &frmSettings::TimerCommand);
    // The dialog cannot be resized, so the fixed heights above hold.
    setFixedSize(440, 780);
}

// Index i pairs kSwitchKeys[i] with boxes[i]: SizeChanges with chkSize, DateChanges with chkDate,
// ExScan with chkScan and ExTrack with chkTrace. Rehash is read with an explicit false default.
// rehash_ and packages_ keep the values read, so OkCommand can tell whether the user changed them.
void frmSettings::ReadSwitches() {
    const auto boxes = Boxes();
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i)
        boxes[i]->setChecked(ReadWholeNumberSwitch(services_.settings, kSwitchKeys[i]));
    rehash_ = ReadWholeNumberSwitch(services_.settings, kRehashKey, false);
    chkRehash->setChecked(rehash_);
    packages_ = ReadWholeNumberSwitch(services_.settings, kPackagesKey);
    chkPackages->setChecked(packages_);
}

// Each row carries its drive letter in Qt::UserRole, so the displayed text can change freely.
// letters collects the known drives' letters to find scheduled ones that are missing. For example,
// with drives C and D and scheduled letters "DE": C is unticked, D is ticked, and a bare "E:" row
// follows, ticked.
void frmSettings::ReadSchedule() {
    scheduled_ = ScheduledLetters(services_.settings);
    // Every drive the machine knows, and a scheduled one it does not know now (unplugged), so
    // that OK keeps it.
    std::string letters;
    for (const Drive& drive : services_.drives.Drives()) {
        letters += drive.letter;
        QString text = VisibleString(drive.path() + "  " + drive.mountPoint.native());
        if (NotMounted(drive)) text += QStringLiteral(" (not mounted)");
        auto* row = new QListWidgetItem(text, lstScheduled);
        row->setData(Qt::UserRole, QChar::fromLatin1(drive.letter));
        row->setCheckState(scheduled_.find(drive.letter) != std::string::npos ? Qt::Checked : Qt::Unchecked);
    }
    for (const char letter : scheduled_) {
        if (letters.find(letter) != std::string::npos) continue;
        auto* row = new QListWidgetItem(QStringLiteral("%1:").arg(QChar::fromLatin1(letter)), lstScheduled);
        row->setData(Qt::UserRole, QChar::fromLatin1(letter));
        row->setCheckState(Qt::Checked);
    }
}

// Reads the letter from Qt::UserRole rather than the row's text, which may carry a path or " (not
// mounted)". The order is known drives first, then the extra scheduled rows.
std::string frmSettings::TickedLetters() const {
    std::string letters;
    for (int i = 0; i < lstScheduled->count(); ++i)
        if (lstScheduled->item(i)->checkState() == Qt::Checked)
            letters += lstScheduled->item(i)->data(Qt::UserRole).toChar().toLatin1();
    return letters;
}

// timerOn_ is true only for On, so Unavailable labels the button "Turn on" but disables it. The
// label then gives the reason.
void frmSettings::ShowTimer() {
    const TimerReading timer = ReadDailyTimer(services_.commands);
    timerOn_ = timer.state == TimerState::On;
    cmdTimer->setText(timerOn_ ? QStringLiteral("Turn off") : QStringLiteral("Turn on"));
    cmdTimer->setEnabled(timer.state != TimerState::Unavailable);
    switch (timer.state) {
        case TimerState::On:
            lblTimer->setText(QStringLiteral("The daily SnapShot is on."));
            break;
        case TimerState::Off:
            lblTimer->setText(QStringLiteral("The daily SnapShot is off."));
            break;
        case TimerState::Unavailable:
            lblTimer->setText(QStringLiteral("The daily SnapShot can't be turned on here: ") +
                              QString::fromStdString(timer.reason) + QLatin1Char('.'));
            break;
    }
}

// The direction comes from the state last read. ShowTimer runs even after a failure, so the label
// and button show the timer's state as read again, not the state that was attempted.
void frmSettings::TimerCommand() {
    const bool on = !timerOn_;
    const Status switched = SwitchDailyTimer(services_.commands, on);
    if (!switched)
        services_.messages.Show((on ? QStringLiteral("The daily SnapShot could not be turned on: ")
                                    : QStringLiteral("The daily SnapShot could not be turned off: ")) +
                                    QString::fromStdString(switched.message()),
                                MessageIcon::Error);
    ShowTimer();
}

// The four switches are written in key order. A failed write returns at once, so the keys after it
// are not attempted and the dialog stays open.
void frmSettings::OkCommand() {
    const auto boxes = Boxes();
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
        const Status saved = services_.settings.WriteSetting(kSettingsSection, kSwitchKeys[i],
                                                             boxes[i]->isChecked() ? kSwitchOn : kSwitchOff);
        if (!saved) return ShowSaveFailure(services_.messages, saved);
    }
    // Off unless set, and no switch of old: written only when the user changed it.
    if (chkRehash->isChecked() != rehash_) {
        const Status saved = services_.settings.WriteSetting(kSettingsSection, kRehashKey,
                                                             chkRehash->isChecked() ? kSwitchOn : kSwitchOff);
        if (!saved) return ShowSaveFailure(services_.messages, saved);
        // Updated after a successful write, so pressing OK again after a later failure does not
        // write Rehash a second time. Packages and the schedule follow the same rule.
        rehash_ = chkRehash->isChecked();
    }
    // On unless set: written only when the user changed it, as Rehash is.
    if (chkPackages->isChecked() != packages_) {
        const Status saved = services_.settings.WriteSetting(kSettingsSection, kPackagesKey,
                                                             chkPackages->isChecked() ? kSwitchOn : kSwitchOff);
        if (!saved) return ShowSaveFailure(services_.messages, saved);
        packages_ = chkPackages->isChecked();
    }
    // Written only when the ticks changed, so a section written by hand stays as it was.
    const std::string ticked = TickedLetters();
    // Compared sorted, so only the set of letters counts. Scheduled "DC" and ticked "CD" both sort
    // to "CD", and nothing is written. When they differ, the letters are written in list order.
    std::string before = scheduled_, after = ticked;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (after != before) {
        const Status saved = WriteScheduledLetters(services_.settings, ticked);
        if (!saved) return ShowSaveFailure(services_.messages, saved);
        scheduled_ = ticked;
    }
    accept();
}

// Resets only the widgets: all six boxes are checked, Rehash is off and Packages is on. Nothing is
// written until OK, and the drive ticks and the timer are left as they are.
void frmSettings::DefaultsCommand() {
    for (QCheckBox* box : Boxes()) box->setChecked(true);
    chkRehash->setChecked(false);
    chkPackages->setChecked(true);
}

void frmSettings::HelpCommand() { services_.help.ShowTopic(kHelpSettingsTopic, this); }

// The exclusion dialog lives on the stack for the runner's call, so the runner must finish with it
// before returning, as exec does. Whatever it writes on its own OK stays written even if Settings
// is cancelled afterwards.
void frmSettings::ScanListCommand() {
    frmExclude dialog(kExcludeS, services_, this);
    dialogRunner_(dialog);
}

void frmSettings::TraceListCommand() {
    frmExclude dialog(kExcludeT, services_, this);
    dialogRunner_(dialog);
}

void frmSettings::FingerprintListCommand() {
    frmExclude dialog(kFingerprint, services_, this);
    dialogRunner_(dialog);
}

}  // namespace quorin
