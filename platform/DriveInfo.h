#pragma once
// What the program knows of a machine's drives. On Linux a "drive" is a mounted file system with
// a letter of its own: "/" is always C, others get the lowest free letter of D to Z.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// The settings store's section where each place keeps its letter (key = letter, value = place).
inline constexpr std::string_view kDrivesSection = "Drives";

enum DriveType : int {
    kDriveUnknown = 0,
    kDriveRemovable = 1,
    kDriveFixed = 2,
    kDriveNetwork = 3,
    kDriveCdRom = 4,
    kDriveRamDisk = 5,
};

struct Drive {
    char letter = 'C';                 // DriveLetter
    int type = kDriveUnknown;          // DriveType
    bool ready = false;                // IsReady
    std::string volumeName;            // VolumeName, empty when not ready
    std::filesystem::path mountPoint;  // where the drive's root is on this machine
    bool mounted = false;              // in the mount table now; false for a place kept for its SnapShots

    std::string path() const { return std::string(1, letter) + ":"; }  // Path, "C:"
};

// Where a drive's root is now, for real paths; empty when the drive is unknown or not ready. A
// drive kept for its SnapShots still carries its old mount point, where another drive's files
// may be today.
inline std::string ReadyMountPoint(const std::optional<Drive>& drive) {
    return drive && drive->ready ? drive->mountPoint.string() : std::string();
}

// Known, but nothing is mounted at its place now: the Linux reason for most drives not ready.
inline bool NotMounted(const Drive& drive) { return !drive.ready && !drive.mounted; }

class DriveInfo {
public:
    virtual ~DriveInfo() = default;
    // Every drive, ordered by letter.
    virtual std::vector<Drive> Drives() = 0;
    // Places that are drives but got no letter in the last Drives(), because D to Z were all taken.
    virtual std::vector<std::filesystem::path> Unlettered() const { return {}; }
    // The type of a drive's file system, such as "ext4"; empty when it is not known.
    virtual std::string FileSystemOf(const Drive&) { return {}; }
    // The drive of a two-character name such as "C:" (a longer text is cut to two characters).
    std::optional<Drive> GetDrive(std::string_view name) {
        if (name.size() < 2 || name[1] != ':') return std::nullopt;
        for (Drive& d : Drives())
            if (d.letter == name[0]) return d;
        return std::nullopt;
    }
};

// Test double: a fixed list of drives.
class FakeDriveInfo : public DriveInfo {
public:
    explicit FakeDriveInfo(std::vector<Drive> drives = {}) : drives_(std::move(drives)) {}
    std::vector<Drive> Drives() override { return drives_; }
    std::vector<Drive>& drives() { return drives_; }

private:
    std::vector<Drive> drives_;
};

}  // namespace quorin
