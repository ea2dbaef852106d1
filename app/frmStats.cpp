#include "app/frmStats.h"

#include <limits>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "app/WindowLook.h"
#include "platform/qt/Messages.h"
#include "platform/qt/VisibleString.h"
#include "report/ReportNumbers.h"
#include "resources/Pictures.h"
#include "store/OpenedSnapshot.h"
#include "store/SnapshotRecord.h"
#include "store/SnapshotStore.h"

namespace quorin {

QStringList SnapshotFactLines(int version, const MadeRecord* made, std::size_t unread, std::size_t excluded,
                              const QLocale& locale) {
    QStringList lines;
    if (made) {
        lines << QStringLiteral("Files: %1").arg(CountText(made->files, locale))
              << QStringLiteral("Folders: %1").arg(CountText(made->folders, locale));
        const QString bytes =
            CountText(made->bytes, locale) + (made->bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
        lines << (made->bytes < 1024 ? QStringLiteral("Size: %1").arg(bytes)
                                     : QStringLiteral("Size: %1 (%2)").arg(SizeText(made->bytes, locale), bytes));
        lines << QStringLiteral("Unread folders: %1").arg(CountText(qlonglong(unread), locale))
              << QStringLiteral("Excluded folders: %1").arg(CountText(qlonglong(excluded), locale));
    } else {
        // Format 0 kept the files alone: counting them would read the whole SnapShot.
        lines << QStringLiteral("No totals recorded");
    }
    lines << QStringLiteral("Format version: %1").arg(version);
    return lines;
}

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
    setFixedSize(597, 211);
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
    // Beside the drive, date and comment, which keep their places.
    lblFacts = new QLabel(this);
    lblFacts->setObjectName(QStringLiteral("lblFacts"));
    lblFacts->setFont(font);
    lblFacts->setStyleSheet(QStringLiteral("background: transparent; color: #1e293b;"));
    lblFacts->setTextFormat(Qt::PlainText);
    lblFacts->setWordWrap(true);
    lblFacts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFacts->setGeometry(385, 8, 204, 195);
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

    // Format 2 is read here too: only its totals are wanted, never its rows.
    const auto opened =
        OpenedSnapshot::Open(store_.SnapshotPath(letter, displayName_), displayName_, letter, {}, kSnapshotFormat2);
    if (!opened) {
        lblFacts->setText(QStringLiteral("The record of this scan can't be read: %1")
                              .arg(QString::fromStdString(opened.status().message())));
        return;
    }
    const std::optional<MadeRecord>& made = opened->Made();
    lblFacts->setText(SnapshotFactLines(opened->FormatVersion(), made ? &*made : nullptr, opened->Unread().size(),
                                        opened->Excluded().size())
                          .join(QLatin1Char('\n')));
}

void frmStats::OkCommand() {
    if (letter_) {
        // The box shows a tab or a byte that is not UTF-8 as an escape: a comment left as it was
        // shown is written back as it was stored, not as its escapes.
        const QString typed = txtComments->text();
        const std::string comment = typed == shownComment_ ? comment_ : typed.toStdString();
        const Status written = store_.WriteComment(letter_, displayName_, comment);
        if (!written) {
            // The dialog stays open with the text: it can be shortened, or saved once the cause is gone.
            const QString why = QString::fromStdString(written.message());
            messages_.Show(written.code() == StatusCode::BadRequest
                               ? why
                               : QStringLiteral("The comment could not be saved: %1").arg(why),
                           MessageIcon::Error);
            return;
        }
    }
    accept();
}

void frmStats::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter, *this, QString::fromLatin1(pictures::kStatsWindow), background_);
}

}  // namespace quorin
