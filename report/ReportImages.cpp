/*
 * Builds the report's image list: the eight built-in pictures are drawn from their SVG at 16 by 16
 * and appended in table order, each with its key, and the two folder icons also get a separate
 * picture for the selected state. Positions are 1-based, so each lookup subtracts one and returns
 * an empty value for any index outside 1 to count(). Keys map to positions through byKey_, which
 * Add fills.
 */
#include "report/ReportImages.h"

#include "report/ReportPictures.h"
#include "resources/Pictures.h"
#include "resources/Resources.h"

namespace quorin {

namespace {

struct Picture {
    const char* path;
    const char* key;
};

// The order is the order of the image list: positions 1 to 8.
constexpr Picture kPictures[] = {
    {pictures::kFolderClosed, ""}, {pictures::kFolderClosedLight, ""}, {pictures::kFolderOpenLight, ""},
    {pictures::kFolderOpen, ""},   {pictures::kDocument, ""},          {pictures::kPlainFile, "fcustom.vorn"},
    {pictures::kProgram, "f.EXE"}, {pictures::kIconFile, "f.ICO"},
};

QPixmap load(const char* path) { return ReportPicture(path, QSize(kImageSize, kImageSize)); }

}  // namespace

ReportImages::ReportImages() {
    InitResources();
    // Add numbers pictures from 1 in call order, so the table's order alone decides which position
    // each picture takes.
    for (const auto& picture : kPictures) Add(picture.key, load(picture.path));
    closedFolder_.addPixmap(Pixmap(kClosedFolder), QIcon::Normal);
    closedFolder_.addPixmap(Pixmap(kClosedFolderSelected), QIcon::Selected);
    openFolder_.addPixmap(Pixmap(kOpenFolder), QIcon::Normal);
    openFolder_.addPixmap(Pixmap(kOpenFolderSelected), QIcon::Selected);
}

int ReportImages::IndexOf(std::string_view key) const {
    const auto it = byKey_.find(std::string(key));
    // No picture ever has position 0, so 0 can stand for a key that was not found.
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
    // A picture added with an empty key is left out of byKey_, so it can be found only by its
    // position.
    if (!key.empty()) byKey_.emplace(std::string(key), index);
    return index;
}

QPixmap ReportImages::Pixmap(int index) const {
    return index >= 1 && index <= count() ? pixmaps_[size_t(index - 1)] : QPixmap();
}

QIcon ReportImages::Icon(int index) const {
    if (index < 1 || index > count()) return {};
    QIcon& icon = icons_[size_t(index - 1)];
    // Each QIcon is built on its first request and kept in the mutable vector, so a const lookup
    // can still fill it.
    if (icon.isNull()) icon = QIcon(pixmaps_[size_t(index - 1)]);
    return icon;
}

}  // namespace quorin
