#pragma once
// What the windows share in looks: their fonts, SVG pictures drawn at a size, and placement.
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace quorin {

// "Trebuchet MS" where it is installed, otherwise a narrow sans serif of similar width.
QFont TrebuchetFont(double pointSize);
// An SVG resource drawn at `size` (device-independent pixels) for the screen of `widget`.
QPixmap SvgPixmap(const QString& resource, QSize size, const QWidget* widget = nullptr);
// Fills the whole widget with an SVG picture; used by the windows' paint events.
void PaintBackground(QPainter& painter, const QWidget& widget, const QString& resource, QPixmap& cache);
// Centres a window on the screen it is on (or the primary screen).
void CentreOnScreen(QWidget& window);

}  // namespace quorin
