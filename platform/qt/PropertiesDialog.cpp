#include "platform/qt/PropertiesDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <system_error>

#include "platform/PermissionText.h"
#include "platform/linux/LinuxOwnerNames.h"
#include "platform/qt/VisibleString.h"

namespace quorin {

namespace {

QString kindText(mode_t mode) {
    if (S_ISLNK(mode)) return QStringLiteral("Symbolic link");
    if (S_ISDIR(mode)) return QStringLiteral("Folder");
    if (S_ISREG(mode)) return QStringLiteral("File");
    return QStringLiteral("Special file");
}

// "user:group" as the report shows owners: names where known, numbers else.
QString ownerText(uid_t uid, gid_t gid) {
    LinuxOwnerNames names;
    return QString::fromLocal8Bit(names.User(uid) + ":" + names.Group(gid));
}

// Used space dark, free space light, with a legend under the pie.
class SpacePie : public QWidget {
public:
    explicit SpacePie(DriveSpace space, QWidget* parent) : QWidget(parent), space_(space) { setMinimumSize(160, 120); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int side = qMin(width(), height() - 24) - 4;
        const QRectF pie((width() - side) / 2.0, 2, side, side);
        const double usedShare = space_.total > 0 ? double(space_.total - space_.free) / double(space_.total) : 0;
        const int usedSpan = int(usedShare * 360 * 16);
        p.setPen(QPen(QColor(0x33, 0x41, 0x55), 1));
        p.setBrush(QColor(0xdb, 0xea, 0xfe));
        p.drawEllipse(pie);
        p.setBrush(QColor(0x25, 0x63, 0xeb));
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

PropertyRows PathPropertyRows(const std::filesystem::path& path) {
    // The path is stat'ed as the bytes it is; only what is shown is decoded.
    std::error_code ec;
    const std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    PropertyRows rows{{QStringLiteral("Path"), VisibleString(absolute.native())}};
    struct stat info {};
    if (::lstat(absolute.c_str(), &info) != 0) {
        rows.emplace_back(QStringLiteral("Kind"), QStringLiteral("Not found"));
        return rows;
    }
    rows.emplace_back(QStringLiteral("Kind"), kindText(info.st_mode));
    if (!S_ISDIR(info.st_mode)) rows.emplace_back(QStringLiteral("Size"), SizeText(qint64(info.st_size)));
    const QDateTime modified =
        QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000);
    rows.emplace_back(QStringLiteral("Modified"), QLocale().toString(modified, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    rows.emplace_back(QStringLiteral("Owner"), ownerText(info.st_uid, info.st_gid));
    rows.emplace_back(QStringLiteral("Permissions"), QString::fromLatin1(PermissionText(info.st_mode)));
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
        rows.emplace_back(QStringLiteral("State"), QStringLiteral("Not ready"));
        return rows;
    }
    const QStorageInfo storage(QString::fromStdString(drive.mountPoint.string()));
    rows.emplace_back(QStringLiteral("Type"), QString::fromLatin1(storage.fileSystemType()));
    rows.emplace_back(QStringLiteral("Label"), VisibleString(drive.volumeName));
    if (const auto space = ReadDriveSpace(drive)) {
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
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

}  // namespace quorin
