#pragma once
// Drives from the mount table. Letters are remembered in the settings store (section "Drives",
// key = letter, value = mount point), so a mount point keeps its letter across runs; a remembered
// mount point that is not mounted now is listed as not ready.
#include <filesystem>

#include "platform/DriveInfo.h"
#include "platform/MountTable.h"
#include "platform/SettingsStore.h"

namespace quorin {

struct DriveSources {
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    std::filesystem::path byLabel = "/dev/disk/by-label";
    std::filesystem::path sysDevBlock = "/sys/dev/block";
};

class LinuxDriveInfo : public DriveInfo {
public:
    explicit LinuxDriveInfo(SettingsStore& settings, DriveSources sources = {});
    std::vector<Drive> Drives() override;

private:
    int typeOf(const Mount& m) const;
    std::string labelOf(const Mount& m) const;

    SettingsStore& settings_;
    DriveSources sources_;
};

}  // namespace quorin
