#pragma once
// The report's pictures, drawn from their SVG at the size the report shows them.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace quorin {

// A picture of resources/Pictures.h drawn at `size`, or a null pixmap when it is not built in.
QPixmap ReportPicture(const char* picture, QSize size);

}  // namespace quorin
