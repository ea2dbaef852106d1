#include "platform/qt/QtShell.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

#include <system_error>

#include "platform/qt/PropertiesDialog.h"

namespace quorin {

QUrl ShellTargetUrl(const QString& target) {
    // Two letters or more before the colon, so that a drive-form path such as "C:\..." is a path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) return QUrl(target);
    return QUrl::fromLocalFile(target);
}

Status QtShell::Open(const QString& target) {
    if (QDesktopServices::openUrl(ShellTargetUrl(target))) return Status::Ok();
    return Status::Fail(StatusCode::Failed, "No program could open " + target.toStdString());
}

QUrl LocalFileUrl(const std::filesystem::path& path) {
    std::error_code ec;
    // A relative path is made absolute against the current folder, so the address starts from the
    // root.
    const std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    const std::string& bytes = absolute.native();
    // Every byte except unreserved ones and '/' becomes %XX, so a byte 0xFF that is not UTF-8 is
    // written as "%FF" and the '/' separators still split the segments.
    const QByteArray encoded = QByteArray(bytes.data(), qsizetype(bytes.size())).toPercentEncoding("/");
    return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
}

Status QtShell::OpenPath(const std::filesystem::path& path) {
    if (QDesktopServices::openUrl(LocalFileUrl(path))) return Status::Ok();
    return Status::Fail(StatusCode::Failed, "No program could open " + path.string());
}

void QtShell::ShowProperties(const std::filesystem::path& path) {
    // Made for this call only and dropped once the rows are built.
    const std::unique_ptr<OwnerNames> owners = ownerNames_();
    auto* dialog = new PropertiesDialog(PathPropertyRows(path, *owners));
    dialog->show();
}

void QtShell::ShowDriveProperties(const Drive& drive) {
    auto* dialog = new PropertiesDialog(DrivePropertyRows(drive), ReadDriveSpace(drive));
    dialog->show();
}

}  // namespace quorin
