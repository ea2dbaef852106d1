#include "app/frmStats.h"

#include <limits>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "app/WindowLook.h"
#include "platform/qt/Messages.h"
#include "platform/qt/VisibleString.h"
#include "resources/Pictures.h"
#include "store/SnapshotStore.h"

namespace quorin {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(TrebuchetFont(14.25));
    l->setStyleSheet(QStringLiteral("background: transparent; color: #1e293b;"));
    l->move(at);
    l->adjustSize();
    return l;
}

}  // namespace

frmStats::frmStats(SnapshotStore& store, Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      store_(store),
      messages_(messages) {
    setObjectName(QStringLiteral("frmStats"));
    setWindowTitle(QStringLiteral("Stats and comments"));
    setFixedSize(377, 211);
    lblSnapShot = label(this, "lblSnapShot", QStringLiteral("SnapShot for Drive >"), {8, 8});
    lblDrive = label(this, "lblDrive", QString(), {192, 8});
    lblMadeon = label(this, "lblMadeon", QStringLiteral("Made on :"), {8, 48});
    lblDate = label(this, "lblDate", QString(), {96, 48});
    lblCommentary = label(this, "lblCommentary", QStringLiteral("Commentary:"), {8, 80});
    txtComments = new QLineEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(9.75);
    txtComments->setFont(font);
    // The box's own limit (32767 characters) would cut a long comment without a word; the store
    // bounds it instead, and OK says so.
    txtComments->setMaxLength(std::numeric_limits<int>::max());
    txtComments->setGeometry(8, 104, 361, 57);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(200, 176, 169, 25);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmStats::OkCommand);
}

void frmStats::Show(char letter, const SnapshotEntry& snapshot) {
    letter_ = letter;
    displayName_ = snapshot.displayName;
    comment_ = snapshot.comment;
    lblDrive->setText(VisibleString(std::string(1, letter) + ':'));
    lblDrive->adjustSize();
    lblDate->setText(VisibleString(displayName_));
    lblDate->adjustSize();
    txtComments->setText(VisibleString(comment_));
    shownComment_ = txtComments->text();
}

void frmStats::OkCommand() {
    if (letter_) {
        // The box shows a tab or a byte that is not UTF-8 as an escape: a comment left as it was
        // shown is written back as it was stored, not as its escapes.
        const QString typed = txtComments->text();
        const std::string comment = typed == shownComment_ ? comment_ : typed.toStdString();
        const Status written = store_.WriteComment(letter_, displayName_, comment);
        if (!written) {
            messages_.Show(QString::fromStdString(written.message()), MessageIcon::Error);
            // Too long: the dialog stays open with the text, so it can be shortened.
            if (written.code() == StatusCode::BadRequest) return;
        }
    }
    accept();
}

void frmStats::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter, *this, QString::fromLatin1(pictures::kStatsWindow), background_);
}

}  // namespace quorin
