#pragma once
// Drives from the mount table. Letters are remembered in the settings store (section "Drives",
// key = letter, value = mount point), so a mount point keeps its letter across runs. A place keeps
// its letter while it is mounted or while its Data folder holds SnapShots: those must stay
// reachable, so such a place that is not mounted now is listed as not ready. Any other place that
// is gone is forgotten and its letter is free again; the lowest free letter goes to the next new
// mount. When D to Z are all taken, a new mount gets no letter and is told by Unlettered().
// Each letter's Data folder also holds a mark naming its place (PlaceMark.h): when the section is
// lost, a letter whose folder holds SnapShots takes its place back from the mark, and is never
// handed to another place, even when its mark can't be read.
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "platform/DriveInfo.h"
#include "platform/MountTable.h"
#include "platform/SettingsStore.h"

namespace quorin {

struct DriveSources {
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    std::filesystem::path byLabel = "/dev/disk/by-label";
    std::filesystem::path sysDevBlock = "/sys/dev/block";
};

// Whether the Data folder holds SnapShots of a drive letter. Unset: letters are never forgotten.
using SnapshotCheck = std::function<bool(char letter)>;
// The Data folder of a drive letter; an empty path while the Data folder is not known yet.
using DriveFolderOf = std::function<std::filesystem::path(char letter)>;

class LinuxDriveInfo : public DriveInfo {
public:
    LinuxDriveInfo(SettingsStore& settings, SnapshotCheck hasSnapshots, DriveSources sources = {});
    std::vector<Drive> Drives() override;
    std::vector<std::filesystem::path> Unlettered() const override { return unlettered_; }
    std::string FileSystemOf(const Drive& drive) override;
    // Unset: no marks are read or written.
    void setDriveFolders(DriveFolderOf folderOf) { folderOf_ = std::move(folderOf); }

private:
    int typeOf(const Mount& m) const;
    std::string labelOf(const Mount& m) const;

    std::map<char, std::string> rememberedLetters(const std::vector<Mount>& mounts);
    // Letters that the section lost but whose Data folder holds SnapShots: those with a mark get
    // their place back (into `letters` and the section), the others are kept from new places.
    std::set<char> recoverLetters(std::map<char, std::string>& letters);
    void markPlaces(const std::map<char, std::string>& letters);

    SettingsStore& settings_;
    SnapshotCheck hasSnapshots_;
    DriveFolderOf folderOf_;
    DriveSources sources_;
    std::vector<std::filesystem::path> unlettered_;
};

}  // namespace quorin
