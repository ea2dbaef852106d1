#include "platform/qt/FileTypeIcons.h"

#include <QIcon>
#include <QMimeDatabase>

namespace quorin {

SystemFileTypeIcons::SystemFileTypeIcons() {
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QPixmap SystemFileTypeIcons::Find(std::string_view extension, int size) {
    // "." alone, or nothing after the dot, names no type; the MIME database would answer with
    // its catch-all type, whose icon says nothing about the file.
    if (extension.size() < 2) return {};
    static const QMimeDatabase mimes;
    const QString name =
        QStringLiteral("x") + QString::fromUtf8(extension.data(), qsizetype(extension.size())).toLower();
    const QMimeType type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return {};
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) return {};
    return icon.pixmap(size, size);
}

}  // namespace quorin
