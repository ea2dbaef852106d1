#pragma once
// Drives rooted at chosen folders instead of mount points, for one run of the command-line tool:
// tests and the benchmark scan trees in temporary folders this way. Such a drive is ready when
// statvfs on its folder works; its volume name is the folder.
#include <filesystem>
#include <map>

#include "platform/DriveInfo.h"

namespace quorin {

class FolderDriveInfo : public DriveInfo {
public:
    // A later folder for the same letter replaces the earlier one.
    void Add(char letter, std::filesystem::path folder) { folders_[letter] = std::move(folder); }
    bool Has(char letter) const { return folders_.count(letter) != 0; }
    bool empty() const { return folders_.empty(); }
    std::vector<Drive> Drives() override;

private:
    std::map<char, std::filesystem::path> folders_;
};

}  // namespace quorin
