/*
 * Builds the modal Compare SnapShots dialog and records the user's two picks. cmbFirst lists the
 * SnapShots in the order given; each change of it runs cmbFirst_Click, which refills cmbSecond
 * with every other item and stores each one's position in cmbFirst as item data. cmdOK_Click
 * either shows lblMissing and focuses the list still without a choice, or maps both positions
 * through names_ to display names, sets choice_ and accepts.
 */
#include "app/frmCompare.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/CompareEntry.h"
#include "platform/qt/VisibleString.h"
#include "resources/Pictures.h"

namespace quorin {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* control = new QLabel(text, parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

QComboBox* list(QWidget* parent, const char* name) {
    auto* control = new QComboBox(parent);
    control->setObjectName(QLatin1String(name));
    control->setEditable(false);
    control->setMinimumWidth(300);
    return control;
}

const QString kChooseFirst = QStringLiteral("Choose the SnapShot to compare, then the one to compare it with.");
const QString kChooseSecond = QStringLiteral("Choose the SnapShot to compare it with.");

// The picture of the main window's Compare button, so the user sees where the dialog came from.
QPixmap comparePicture(const QStyle* style) {
    const QString drawn = QString::fromLatin1(pictures::kCompare);
    // Falls back to the style's detailed-view icon when the resource file does not exist; either
    // is rendered at 64×64.
    const QIcon icon = QFile::exists(drawn) ? QIcon(drawn) : style->standardIcon(QStyle::SP_FileDialogDetailedView);
    return icon.pixmap(64, 64);
}

}  // namespace

frmCompare::frmCompare(const std::vector<SnapshotEntry>& snapshots, ComparePair preselected, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare SnapShots"));
    setModal(true);

    lblProgress = label(this, "lblProgress", QStringLiteral("Select two SnapShots to compare"));
    QFont large = lblProgress->font();
    // The heading is bold and 1.4 times the dialog font; e.g. 9 pt becomes 12.6 pt.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    lblProgress->setFont(large);
    Label1 = label(this, "Label1", QStringLiteral("Compare this snapshot:"));
    cmbFirst = list(this, "cmbFirst");
    Label2 = label(this, "Label2", QStringLiteral("With this one, please choose:"));
    cmbSecond = list(this, "cmbSecond");
    imgCompare = label(this, "imgCompare", QString());
    imgCompare->setPixmap(comparePicture(style()));
    lblMissing = label(this, "lblMissing", QString());
    lblMissing->setStyleSheet(QStringLiteral("color: #b91c1c;"));
    lblMissing->hide();
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    cmdOK = new QPushButton(QStringLiteral("Compare"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(cmbFirst, 1, 0);
    lists->addWidget(Label2, 2, 0);
    lists->addWidget(cmbSecond, 3, 0);
    lists->addWidget(imgCompare, 0, 1, 4, 1, Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addLayout(lists);
    layout->addWidget(lblMissing);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // SetFixedSize sizes the dialog to the layout's size hint and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (const auto& snapshot : snapshots) {
        names_.push_back(snapshot.displayName);
        // Item i of cmbFirst and names_[i] are added together, so positions stay matched.
        cmbFirst->addItem(VisibleString(CompareEntryText(snapshot)));
    }
    // Any change of the first choice, the preselection included, refills the second list.
    connect(cmbFirst, &QComboBox::currentIndexChanged, this, &frmCompare::cmbFirst_Click);
    // A negative or out-of-range preselection leaves the first list without a choice (-1).
    const auto valid = [this](int at) { return at >= 0 && at < cmbFirst->count(); };
    cmbFirst->setCurrentIndex(valid(preselected.first) ? preselected.first : -1);
    // Called directly: the first addItem already made index 0 current before the connect, so a
    // preselection of 0 emits no change and cmbSecond would stay empty.
    cmbFirst_Click();
    // preselected.second is a position in cmbFirst; findData turns it into the row of cmbSecond
    // that carries it, or -1 when it equals the first choice.
    if (valid(preselected.second)) cmbSecond->setCurrentIndex(cmbSecond->findData(preselected.second));
    // Any new second choice clears the prompt about a missing choice.
    connect(cmbSecond, &QComboBox::currentIndexChanged, lblMissing, &QWidget::hide);
    connect(cmdOK, &QPushButton::clicked, this, &frmCompare::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCompare::cmbFirst_Click() {
    lblMissing->hide();
    cmbSecond->clear();
    const int chosen = cmbFirst->currentIndex();
    // With no first choice the second list stays empty.
    if (chosen < 0) return;
    for (int i = 0; i < cmbFirst->count(); ++i)
        if (i != chosen) cmbSecond->addItem(cmbFirst->itemText(i), i);
    // addItem made the first added item current; -1 forces an explicit second choice.
    cmbSecond->setCurrentIndex(-1);
}

void frmCompare::cmdOK_Click() {
    // The dialog stays open, saying what is missing and standing on the list that lacks it.
    QComboBox* empty = cmbFirst->currentIndex() < 0 ? cmbFirst : cmbSecond->currentIndex() < 0 ? cmbSecond : nullptr;
    if (empty) {
        lblMissing->setText(empty == cmbFirst ? kChooseFirst : kChooseSecond);
        lblMissing->show();
        empty->setFocus();
        return;
    }
    choice_.emplace(names_.at(std::size_t(cmbFirst->currentIndex())),
                    names_.at(std::size_t(cmbSecond->currentData().toInt())));
    accept();
}

}  // namespace quorin
