/*
 * Builds the label/value rows of the Properties dialog for a path or a drive, and shows them in a
 * form of selectable labels, with a pie of used and free space for a drive. Path rows come from
 * ReadFileFacts and OwnerNames. Drive rows and space come from QStorageInfo at the mount point,
 * and only while the drive is ready. The rows end early with "Not found", "Not mounted" or "Not
 * ready" when there is nothing more to read. The dialog deletes itself once closed and takes its
 * title from the value of its first row.
 */
#include "platform/qt/PropertiesDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <system_error>

#include "platform/FileFacts.h"
#include "platform/PermissionText.h"
#include "platform/qt/VisibleString.h"

namespace quorin {

namespace {

QString kindText(FileKind kind) {
    switch (kind) {
        case FileKind::Link:
            return QStringLiteral("Symbolic link");
        case FileKind::Folder:
            return QStringLiteral("Folder");
        case FileKind::File:
            return QStringLiteral("File");
        case FileKind::Special:
            break;
    }
    // Special, and any value the switch does not name, ends here as "Special file".
    return QStringLiteral("Special file");
}

// Used space dark, free space light, with a legend under the pie.
class SpacePie : public QWidget {
public:
    explicit SpacePie(DriveSpace space, QWidget* parent) : QWidget(parent), space_(space) { setMinimumSize(160, 120); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The side is the smaller of the width and the height less 24 for the legend, less a
        // 4-pixel margin: a 200×144 widget gives min(200, 120) - 4 = 116.
        const int side = qMin(width(), height() - 24) - 4;
        const QRectF pie((width() - side) / 2.0, 2, side, side);
        // With a total of 100 GB and 25 GB free, the share is 0.75. A total of 0 gives 0, so no
        // used slice is drawn.
        const double usedShare = space_.total > 0 ? double(space_.total - space_.free) / double(space_.total) : 0;
        // Qt measures angles in sixteenths of a degree: a share of 0.75 gives 0.75 × 360 × 16 =
        // 4320.
        const int usedSpan = int(usedShare * 360 * 16);
        p.setPen(QPen(QColor(0x33, 0x41, 0x55), 1));
        p.setBrush(QColor(0xdb, 0xea, 0xfe));
        p.drawEllipse(pie);
        p.setBrush(QColor(0x25, 0x63, 0xeb));
        // The slice starts at 90 degrees (twelve o'clock), and the negative span runs it
        // clockwise.
        p.drawPie(pie, 90 * 16, -usedSpan);
        p.drawText(
            QRectF(0, height() - 20, width(), 20), Qt::AlignCenter,
            QStringLiteral("Used %1%   Free %2%").arg(qRound(usedShare * 100)).arg(100 - qRound(usedShare * 100)));
    }

private:
    DriveSpace space_;
};

}  // namespace

QString SizeText(qint64 bytes) {
    const QLocale locale;
    return QStringLiteral("%1 bytes (%2)").arg(locale.toString(bytes), locale.formattedDataSize(bytes));
}

PropertyRows PathPropertyRows(const std::filesystem::path& path, OwnerNames& owners) {
    // The path is read as the bytes it is; only what is shown is decoded.
    std::error_code ec;
    // A relative path is made absolute from the current folder. On failure, the error_code
    // overload sets ec and returns an empty path instead of throwing.
    const std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    PropertyRows rows{{QStringLiteral("Path"), VisibleString(absolute.native())}};
    const std::optional<FileFacts> facts = ReadFileFacts(absolute);
    if (!facts) {
        rows.emplace_back(QStringLiteral("Kind"), QStringLiteral("Not found"));
        return rows;
    }
    rows.emplace_back(QStringLiteral("Kind"), kindText(facts->kind));
    if (facts->kind == FileKind::Link) rows.emplace_back(QStringLiteral("Target"), VisibleString(facts->target));
    if (facts->kind != FileKind::Folder) rows.emplace_back(QStringLiteral("Size"), SizeText(qint64(facts->size)));
    const QDateTime modified =
        QDateTime::fromMSecsSinceEpoch(qint64(facts->modifiedSeconds) * 1000 + facts->modifiedNanoseconds / 1000000);
    rows.emplace_back(QStringLiteral("Modified"), QLocale().toString(modified, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // "user:group" as the report shows owners: names where known, numbers else.
    rows.emplace_back(QStringLiteral("Owner"),
                      QString::fromLocal8Bit(owners.User(facts->uid) + ":" + owners.Group(facts->gid)));
    rows.emplace_back(QStringLiteral("Permissions"), QString::fromLatin1(PermissionText(facts->mode)));
    return rows;
}

std::optional<DriveSpace> ReadDriveSpace(const Drive& drive) {
    if (!drive.ready) return std::nullopt;
    const QStorageInfo storage(QString::fromStdString(drive.mountPoint.string()));
    if (!storage.isValid() || !storage.isReady()) return std::nullopt;
    return DriveSpace{storage.bytesTotal(), storage.bytesAvailable()};
}

PropertyRows DrivePropertyRows(const Drive& drive) {
    PropertyRows rows{{QStringLiteral("Drive"), QString::fromStdString(drive.path())},
                      {QStringLiteral("Mount point"), VisibleString(drive.mountPoint.native())}};
    if (!drive.ready) {
        rows.emplace_back(QStringLiteral("State"),
                          NotMounted(drive) ? QStringLiteral("Not mounted") : QStringLiteral("Not ready"));
        return rows;
    }
    const QStorageInfo storage(QString::fromStdString(drive.mountPoint.string()));
    rows.emplace_back(QStringLiteral("Type"), QString::fromLatin1(storage.fileSystemType()));
    // The drive list names a drive without a label by its mount point, which is no label.
    const bool labelled = !drive.volumeName.empty() && drive.volumeName != drive.mountPoint.native();
    rows.emplace_back(QStringLiteral("Label"), labelled ? VisibleString(drive.volumeName) : QStringLiteral("None"));
    // ReadDriveSpace checks that the drive is ready and that its storage is valid and ready, so
    // the three space rows appear only when all of these hold.
    if (const auto space = ReadDriveSpace(drive)) {
        // Free is bytesAvailable, the space this user may still use, so space reserved from the
        // user counts as used here.
        rows.emplace_back(QStringLiteral("Used space"), SizeText(space->total - space->free));
        rows.emplace_back(QStringLiteral("Free space"), SizeText(space->free));
        rows.emplace_back(QStringLiteral("Capacity"), SizeText(space->total));
    }
    return rows;
}

PropertiesDialog::PropertiesDialog(const PropertyRows& rows, std::optional<DriveSpace> space, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmProperties"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The title comes from the first row's value: a path row gives the path followed by "
    // Properties", and a drive row gives the drive's name.
    setWindowTitle(rows.empty() ? QStringLiteral("Properties") : rows.front().second + QStringLiteral(" Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const auto& [label, value] : rows) {
        auto* text = new QLabel(value);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label + QLatin1Char(':'), text);
    }
    layout->addLayout(form);
    if (space) layout->addWidget(new SpacePie(*space, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected. Closing the dialog, which has WA_DeleteOnClose set, then
    // frees it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

}  // namespace quorin
