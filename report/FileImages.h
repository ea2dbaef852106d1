#pragma once
// Which picture of the image list a file node shows, from its name.
#include <string>
#include <string_view>

namespace quorin {

class FileTypeIcons;
class ReportImages;

// "f" + the name's tail from its last dot (NOTEPAD.EXE -> "f.EXE", README. -> "f."), or
// "fcustom.vorn" for a name without a dot.
std::string FileImageKey(std::string_view fileName);

// Resolves a file's image key to a position in the image list. A key the list lacks asks the
// desktop for the type's icon and keeps it under that key; a type without an icon shows the
// plain file and is asked about again for the next file of that type.
class FileImages {
public:
    FileImages(ReportImages& images, FileTypeIcons& icons) : images_(images), icons_(icons) {}
    int ImageFor(std::string_view fileName);

private:
    ReportImages& images_;
    FileTypeIcons& icons_;
};

}  // namespace quorin
