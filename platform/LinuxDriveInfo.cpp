/*
 * Lists drives from mountinfo and gives each mount point a letter that is kept in the settings
 * store. Drives parses the mount table, keeps mount points that are folders, and gives "/" the
 * letter C. Every other mount gets its remembered letter or takes a free one from D to Z. Each
 * Drive is filled from typeOf, statvfs readiness and labelOf. New letters are written to the
 * settings during the call, and the result is ordered by letter.
 */
#include "platform/LinuxDriveInfo.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "config/SettingsKeys.h"
#include "platform/MountTable.h"

namespace quorin {

namespace {

// A missing or unreadable file gives empty text, and so no mounts.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool isReady(const std::filesystem::path& mountPoint) {
    struct statvfs info {};
    return ::statvfs(mountPoint.c_str(), &info) == 0;
}

}  // namespace

LinuxDriveInfo::LinuxDriveInfo(SettingsStore& settings, DriveSources sources)
    : settings_(settings), sources_(std::move(sources)) {}

int LinuxDriveInfo::typeOf(const Mount& m) const {
    // Order matters: "/" is tested first, then file system types, then the device itself.
    if (m.mountPoint == "/") return kDriveFixed;  // whatever it is, the system's own disk
    if (m.fsType == "tmpfs" || m.fsType == "ramfs") return kDriveRamDisk;
    if (IsNetworkFileSystem(m.fsType)) return kDriveNetwork;
    if (m.fsType == "iso9660" || m.fsType == "udf") return kDriveCdRom;
    // A source outside /dev has no device to ask.
    if (m.source.rfind("/dev/", 0) != 0) return kDriveUnknown;
    const std::string device = std::filesystem::path(m.source).filename().string();
    // For example, /dev/sr0 is an optical drive.
    if (device.rfind("sr", 0) == 0) return kDriveCdRom;
    // A partition has no "removable" of its own: its disk, one folder up, has.
    const auto dev = sources_.sysDevBlock / (std::to_string(m.major) + ":" + std::to_string(m.minor));
    // The first file that yields a number decides: 1 means removable, any other number fixed. If
    // neither file can be read, the drive counts as fixed.
    for (const auto& file : {dev / "removable", dev / ".." / "removable"}) {
        std::ifstream in(file);
        int removable = 0;
        if (in >> removable) return removable == 1 ? kDriveRemovable : kDriveFixed;
    }
    return kDriveFixed;
}

std::string LinuxDriveInfo::labelOf(const Mount& m) const {
    std::error_code ec;
    // Sources such as "tmpfs" or "server:/share" are not device paths.
    if (m.source.empty() || m.source.front() != '/') return {};  // no device behind it
    const auto device = std::filesystem::weakly_canonical(m.source, ec);
    // Both sides are resolved, so links match by their real device; an error ends the walk with no
    // label.
    for (std::filesystem::directory_iterator it(sources_.byLabel, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        const auto target = std::filesystem::weakly_canonical(it->path(), linkError);
        // Label names are \xHH-escaped, such as \x20 for a blank.
        if (!linkError && target == device) return UnescapeMountText(it->path().filename().string());
    }
    return {};
}

std::vector<Drive> LinuxDriveInfo::Drives() {
    std::vector<Mount> mounts = ParseMountInfo(readFile(sources_.mountInfo));
    // Containers bind single files (such as /etc/hosts) as mounts: those are not drives.
    std::erase_if(mounts, [](const Mount& m) {
        std::error_code ec;
        return !std::filesystem::is_directory(m.mountPoint, ec);
    });

    std::map<char, std::string> letters;  // letter -> mount point
    // Keys other than a single letter from D to Z are ignored, so C is never taken from the
    // settings.
    for (const auto& [key, value] : settings_.ReadSection(kDrivesSection))
        // A place that is no longer taken for a drive (such as one inside /sys) is forgotten.
        if (key.size() == 1 && key[0] >= 'D' && key[0] <= 'Z' && !IsPseudoFileSystem("", value))
            letters[key[0]] = value;

    std::map<char, Drive> drives;
    for (const Mount& m : mounts) {
        char letter = 0;
        if (m.mountPoint == "/") {
            letter = 'C';
        } else {
            for (const auto& [l, point] : letters)
                if (point == m.mountPoint) letter = l;
            if (!letter) {
                // Takes the lowest free letter: with D and E remembered, a new mount gets F.
                for (char l = 'D'; l <= 'Z' && !letter; ++l)
                    if (!letters.count(l)) letter = l;
                if (!letter) continue;  // all 23 letters are taken by remembered mount points
                letters[letter] = m.mountPoint;
                // The letter is saved at once, so the mount point keeps it on later runs.
                settings_.WriteSetting(kDrivesSection, std::string(1, letter), m.mountPoint);
            }
        }
        Drive d;
        d.letter = letter;
        d.type = typeOf(m);
        d.mountPoint = m.mountPoint;
        d.ready = isReady(m.mountPoint);
        if (d.ready) {
            d.volumeName = labelOf(m);
            // Without a label, the mount point itself is shown.
            if (d.volumeName.empty()) d.volumeName = m.mountPoint;
        }
        drives[letter] = std::move(d);
    }
    // A remembered mount point that is not mounted now is listed with only its letter and mount
    // point set.
    for (const auto& [letter, point] : letters) {
        if (drives.count(letter)) continue;
        Drive d;
        d.letter = letter;
        d.mountPoint = point;
        drives[letter] = std::move(d);
    }
    std::vector<Drive> out;
    // Map order gives ascending letters, with C first when "/" is mounted.
    for (auto& [letter, d] : drives) out.push_back(std::move(d));
    return out;
}

}  // namespace quorin
