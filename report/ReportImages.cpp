#include "report/ReportImages.h"

#include <QPainter>
#include <QPainterPath>

#include "report/ReportPictures.h"

namespace quorin {

namespace {

struct Picture {
    const char* name;  // resources/report/<name>.svg
    const char* key;
};

// The order is the order of the image list: positions 1 to 8.
constexpr Picture kPictures[] = {
    {"folder-closed", ""},        {"folder-closed-light", ""}, {"folder-open-light", ""},
    {"folder-open", ""},          {"document", ""},               {"file", "fcustom.vorn"},
    {"program", "f.EXE"},         {"icon-file", "f.ICO"},
};

QPixmap blank() {
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawFolder(QPainter& p, bool open, bool light) {
    const QColor body = light ? QColor(255, 236, 150) : QColor(238, 196, 48);
    p.setPen(QColor(150, 110, 20));
    p.setBrush(body.darker(108));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    p.setBrush(body);
    if (open) {
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(12.5, 13.5);
        front.closeSubpath();
        p.drawPath(front);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

void drawSheet(QPainter& p, const QColor& paper) {
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QColor(90, 90, 90));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
}

// Simple pictures for when the drawn ones are not built into the program.
QPixmap standIn(int index) {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case kClosedFolder: drawFolder(p, false, false); break;
    case kClosedFolderSelected: drawFolder(p, false, true); break;
    case kOpenFolderSelected: drawFolder(p, true, true); break;
    case kOpenFolder: drawFolder(p, true, false); break;
    case kDocument:
        drawSheet(p, Qt::white);
        p.setPen(QColor(60, 90, 160));
        for (int y = 6; y <= 12; y += 2) p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
        break;
    case kPlainFile: drawSheet(p, Qt::white); break;
    case kProgram:
        p.setPen(QColor(40, 40, 90));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(40, 80, 170));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        break;
    case kIconFile:
        drawSheet(p, QColor(235, 245, 255));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 60, 60));
        p.drawEllipse(QRectF(5, 7, 6, 6));
        break;
    default: break;
    }
    return pixmap;
}

QPixmap load(const char* name, int index) {
    QPixmap drawn = ReportPicture(QLatin1String(name), QSize(kImageSize, kImageSize));
    return drawn.isNull() ? standIn(index) : drawn;
}

}  // namespace

ReportImages::ReportImages() {
    int index = 1;
    for (const auto& picture : kPictures) Add(picture.key, load(picture.name, index++));
    closedFolder_.addPixmap(Pixmap(kClosedFolder), QIcon::Normal);
    closedFolder_.addPixmap(Pixmap(kClosedFolderSelected), QIcon::Selected);
    openFolder_.addPixmap(Pixmap(kOpenFolder), QIcon::Normal);
    openFolder_.addPixmap(Pixmap(kOpenFolderSelected), QIcon::Selected);
}

int ReportImages::IndexOf(std::string_view key) const {
    const auto it = byKey_.find(std::string(key));
    return it == byKey_.end() ? 0 : it->second;
}

std::string ReportImages::KeyOf(int index) const {
    return index >= 1 && index <= count() ? keys_[size_t(index - 1)] : std::string();
}

int ReportImages::Add(std::string_view key, const QPixmap& pixmap) {
    pixmaps_.push_back(pixmap);
    keys_.emplace_back(key);
    icons_.emplace_back();
    const int index = count();
    if (!key.empty()) byKey_.emplace(std::string(key), index);
    return index;
}

QPixmap ReportImages::Pixmap(int index) const {
    return index >= 1 && index <= count() ? pixmaps_[size_t(index - 1)] : QPixmap();
}

QIcon ReportImages::Icon(int index) const {
    if (index < 1 || index > count()) return {};
    QIcon& icon = icons_[size_t(index - 1)];
    if (icon.isNull()) icon = QIcon(pixmaps_[size_t(index - 1)]);
    return icon;
}

}  // namespace quorin
