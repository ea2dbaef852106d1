/*
 * Renders one SVG file into a transparent pixmap of the requested size, or returns a null pixmap
 * when the file is absent or not valid SVG.
 */
#include "report/ReportPictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace quorin {

QPixmap ReportPicture(const char* picture, QSize size) {
    const QString path = QString::fromLatin1(picture);
    if (!QFile::exists(path)) return {};
    QSvgRenderer svg(path);
    if (!svg.isValid()) return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

}  // namespace quorin
