#pragma once
// The small picture a desktop shows for a type of file, found by extension. The report asks for
// each extension it has no image of yet; tests give it a double that counts the questions.
#include <QPixmap>

#include <string_view>

namespace quorin {

class FileTypeIcons {
public:
    virtual ~FileTypeIcons() = default;
    // extension: dot included, as stored (".DOC"). A null pixmap when the type has no icon.
    virtual QPixmap Find(std::string_view extension, int size) = 0;
};

// The extension gives a MIME type, its icon name a theme icon, then the generic icon name.
// Without a desktop (a bare X server, Xvfb) no icon theme is set, and every file would
// show the plain picture: Adwaita, which Debian ships, then stands in.
class SystemFileTypeIcons : public FileTypeIcons {
public:
    SystemFileTypeIcons();
    QPixmap Find(std::string_view extension, int size) override;
};

}  // namespace quorin
