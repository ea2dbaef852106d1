#pragma once
// The report's pictures are drawn as SVG under resources/report/; one that is not built into the
// program is left empty, or drawn as a simple stand-in by its user.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace quorin {

// ":/report/<name>.svg" (or a full resource path such as ":/buttons/help.svg") drawn at `size`,
// or a null pixmap.
QPixmap ReportPicture(const QString& name, QSize size);

}  // namespace quorin
