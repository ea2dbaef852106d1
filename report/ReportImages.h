#pragma once
// imgListFolders: the report's 16 x 16 pictures, found by position (1-based, as the trees and the
// list name them) or by key ("f.EXE"). It starts with the eight pictures below; the pictures of
// further file types are added under "f" + extension and stay while the window lives.
#include <QIcon>
#include <QPixmap>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorin {

enum ReportImage : int {
    kClosedFolder = 1,
    kClosedFolderSelected = 2,
    kOpenFolderSelected = 3,
    kOpenFolder = 4,
    kDocument = 5,
    kPlainFile = 6,  // "fcustom.vorn"
    kProgram = 7,    // "f.EXE"
    kIconFile = 8,   // "f.ICO"
};

inline constexpr std::string_view kPlainFileKey = "fcustom.vorn";
inline constexpr int kImageSize = 16;

class ReportImages {
public:
    ReportImages();

    int count() const { return int(pixmaps_.size()); }
    // 0 when no picture has that key.
    int IndexOf(std::string_view key) const;
    std::string KeyOf(int index) const;  // "" for the pictures without a key
    int Add(std::string_view key, const QPixmap& pixmap);

    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;
    // A folder's picture, with the lighter variant where the view draws it selected.
    const QIcon& FolderIcon(bool open) const { return open ? openFolder_ : closedFolder_; }

private:
    std::vector<QPixmap> pixmaps_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, int> byKey_;
    mutable std::vector<QIcon> icons_;
    QIcon closedFolder_;
    QIcon openFolder_;
};

}  // namespace quorin
