/*
 * Maps a file name to a position in the shared image list, keeping each file type's desktop icon
 * under its key the first time a file of that type is drawn.
 */
#include "report/FileImages.h"

#include "platform/qt/FileTypeIcons.h"
#include "report/ReportImages.h"

namespace quorin {

std::string FileImageKey(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::string(kPlainFileKey);
    std::string key = "f";
    key += fileName.substr(dot);
    return key;
}

int FileImages::ImageFor(std::string_view fileName) {
    const std::string key = FileImageKey(fileName);
    // A nonzero position is a hit; 0 falls through to the desktop lookup.
    if (const int index = images_.IndexOf(key)) return index;
    // Drops the leading "f", so NOTEPAD.EXE asks for ".EXE".
    const QPixmap icon = icons_.Find(std::string_view(key).substr(1), kImageSize);
    if (icon.isNull()) return kPlainFile;
    return images_.Add(key, icon);
}

}  // namespace quorin
