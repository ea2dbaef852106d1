/*
 * Looks shared by the windows: a font with fallbacks, SVG pictures rendered at the screen's pixel
 * ratio, a cached full-window background, and centring on a screen.
 */
#include "app/WindowLook.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QWidget>

namespace quorin {

QFont TrebuchetFont(double pointSize) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Trebuchet MS"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    return font;
}

QPixmap SvgPixmap(const QString& resource, QSize size, const QWidget* widget) {
    // With no widget the application's ratio is used. Example: size 100×50 at ratio 2 renders
    // 200×100 device pixels, shown at 100×50.
    const qreal ratio = widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void PaintBackground(QPainter& painter, const QWidget& widget, const QString& resource, QPixmap& cache) {
    // The picture is rendered again only when the cache is empty or no longer matches the widget's
    // size, so most paints just copy the pixmap.
    if (cache.isNull() || cache.deviceIndependentSize().toSize() != widget.size())
        cache = SvgPixmap(resource, widget.size(), &widget);
    painter.drawPixmap(0, 0, cache);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace quorin
