/*
 * Gives each mounted folder a drive letter. The root mount is C, and other mounts take letters D
 * to Z remembered in the settings section kDrivesSection. Drives first prunes the remembered
 * letters. It then recovers lost letters from the place marks in each letter's SnapShot folder,
 * reserving letters whose marks can't be used. Finally it gives new mounts the lowest free letter,
 * saves it, and lists remembered places that are not mounted now. Mounts left without a letter go
 * to unlettered_, and markPlaces keeps each folder's mark in step with its letter.
 */
#include "platform/linux/LinuxDriveInfo.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/MountTable.h"
#include "platform/linux/PlaceMark.h"

namespace quorin {

namespace {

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

LinuxDriveInfo::LinuxDriveInfo(SettingsStore& settings, SnapshotCheck hasSnapshots, DriveSources sources)
    : settings_(settings), hasSnapshots_(std::move(hasSnapshots)), sources_(std::move(sources)) {}

int LinuxDriveInfo::typeOf(const Mount& m) const {
    // The checks run in order, so the root mount is fixed even on tmpfs, and an ISO or UDF file
    // system is a CD whatever its source.
    if (m.mountPoint == "/") return kDriveFixed;  // whatever it is, the system's own disk
    if (m.fsType == "tmpfs" || m.fsType == "ramfs") return kDriveRamDisk;
    if (IsNetworkFileSystem(m.fsType)) return kDriveNetwork;
    if (m.fsType == "iso9660" || m.fsType == "udf") return kDriveCdRom;
    // A source that is not a /dev node has no sysfs entry to read, so its type stays unknown.
    if (m.source.rfind("/dev/", 0) != 0) return kDriveUnknown;
    const std::string device = std::filesystem::path(m.source).filename().string();
    if (device.rfind("sr", 0) == 0) return kDriveCdRom;
    // A partition has no "removable" of its own: its disk, one folder up, has.
    const auto dev = sources_.sysDevBlock / (std::to_string(m.major) + ":" + std::to_string(m.minor));
    // For example, major 8 minor 1 reads 8:1/removable and then 8:1/../removable. A value of 1 is
    // removable and any other number is fixed. If neither file can be read, the drive is fixed.
    for (const auto& file : {dev / "removable", dev / ".." / "removable"}) {
        std::ifstream in(file);
        int removable = 0;
        if (in >> removable) return removable == 1 ? kDriveRemovable : kDriveFixed;
    }
    return kDriveFixed;
}

std::string LinuxDriveInfo::labelOf(const Mount& m) const {
    std::error_code ec;
    if (m.source.empty() || m.source.front() != '/') return {};  // no device behind it
    const auto device = std::filesystem::weakly_canonical(m.source, ec);
    // Each link is resolved and compared with the resolved source, and the first match gives the
    // label, unescaped. A folder that can't be read gives no label.
    for (std::filesystem::directory_iterator it(sources_.byLabel, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        const auto target = std::filesystem::weakly_canonical(it->path(), linkError);
        if (!linkError && target == device) return UnescapeMountText(it->path().filename().string());
    }
    return {};
}

std::string LinuxDriveInfo::FileSystemOf(const Drive& drive) {
    // Reads the mount table afresh; the first entry at the drive's mount point wins. An unmounted
    // drive gives an empty string.
    for (const Mount& m : ParseMountInfo(readFile(sources_.mountInfo)))
        if (m.mountPoint == drive.mountPoint) return m.fsType;
    return {};
}

std::map<char, std::string> LinuxDriveInfo::rememberedLetters(const std::vector<Mount>& mounts) {
    const SettingPairs remembered = settings_.ReadSection(kDrivesSection);
    std::map<char, std::string> letters;  // letter -> mount point
    SettingPairs kept;
    for (const auto& [key, value] : remembered) {
        // A key must be one letter from D to Z. Once a letter is kept, later entries for it are
        // dropped.
        const bool letter = key.size() == 1 && key[0] >= 'D' && key[0] <= 'Z' && !letters.count(key[0]);
        // A place in the runtime's own folders is no drive, whatever an older version took it for.
        if (!letter || value == "/" || IsRuntimePlace(value)) continue;
        const bool mounted = std::any_of(mounts.begin(), mounts.end(),
                                         [&place = value](const Mount& m) { return m.mountPoint == place; });
        // A place not mounted now keeps its letter only while it has SnapShots. With no
        // hasSnapshots_ check, every such place is kept.
        if (!mounted && hasSnapshots_ && !hasSnapshots_(key[0])) continue;
        letters[key[0]] = value;
        kept.emplace_back(key, value);
    }
    // kept is a subset of remembered, so a different size means something was dropped and the
    // section is rewritten without it.
    if (kept.size() != remembered.size()) settings_.WriteSection(kDrivesSection, kept);
    return letters;
}

std::set<char> LinuxDriveInfo::recoverLetters(std::map<char, std::string>& letters) {
    std::set<char> reserved;
    if (!folderOf_ || !hasSnapshots_) return reserved;
    for (char l = 'D'; l <= 'Z'; ++l) {
        if (letters.count(l)) continue;
        const std::filesystem::path folder = folderOf_(l);
        if (folder.empty() || !hasSnapshots_(l)) continue;
        const std::optional<std::string> place = ReadPlaceMark(folder);
        const bool taken = place && std::any_of(letters.begin(), letters.end(),
                                                [&](const auto& entry) { return entry.second == *place; });
        // A letter whose folder has SnapShots but no usable mark is reserved, so that no new mount
        // takes it. Because letters grows as the loop runs, if E and G are both marked /mnt/data,
        // E gets the place and G is reserved.
        if (!place || *place == "/" || IsRuntimePlace(*place) || taken) {
            reserved.insert(l);
            continue;
        }
        letters[l] = *place;
        settings_.WriteSetting(kDrivesSection, std::string(1, l), *place);
    }
    return reserved;
}

void LinuxDriveInfo::markPlaces(const std::map<char, std::string>& letters) {
    if (!folderOf_) return;
    for (const auto& [letter, place] : letters) {
        const std::filesystem::path folder = folderOf_(letter);
        if (folder.empty() || ReadPlaceMark(folder) == place) continue;
        // Best effort: without the mark only a lost section can cost the letter.
        (void)WritePlaceMark(folder, place);
    }
}

std::vector<Drive> LinuxDriveInfo::Drives() {
    std::vector<Mount> mounts = ParseMountInfo(readFile(sources_.mountInfo));
    // Containers bind single files (such as /etc/hosts) as mounts: those are not drives.
    std::erase_if(mounts, [](const Mount& m) {
        std::error_code ec;
        return !std::filesystem::is_directory(m.mountPoint, ec);
    });
    std::map<char, std::string> letters = rememberedLetters(mounts);
    const std::set<char> reserved = recoverLetters(letters);

    unlettered_.clear();
    std::map<char, Drive> drives;
    for (const Mount& m : mounts) {
        char letter = 0;
        if (m.mountPoint == "/") {
            letter = 'C';
        } else {
            // A mount point that already has letters takes the lowest of them. If a mount point is
            // listed twice, it keeps that letter, and the later entry replaces the earlier one in
            // drives.
            for (const auto& [l, point] : letters)
                if (point == m.mountPoint && !letter) letter = l;
            // Otherwise the mount takes the lowest letter that is neither used nor reserved, and
            // it is saved at once. For example, with D used and E reserved, the mount gets F.
            for (char l = 'D'; l <= 'Z' && !letter; ++l) {
                if (letters.count(l) || reserved.count(l)) continue;
                letter = l;
                letters[letter] = m.mountPoint;
                settings_.WriteSetting(kDrivesSection, std::string(1, letter), m.mountPoint);
            }
            if (!letter) {  // D to Z are all taken by drives that are mounted or have SnapShots
                unlettered_.emplace_back(m.mountPoint);
                continue;
            }
        }
        Drive d;
        d.letter = letter;
        d.type = typeOf(m);
        d.mountPoint = m.mountPoint;
        d.mounted = true;
        d.ready = isReady(m.mountPoint);
        if (d.ready) {
            d.volumeName = labelOf(m);
            if (d.volumeName.empty()) d.volumeName = m.mountPoint;
        }
        drives[letter] = std::move(d);
    }
    // A remembered place with no mount now is listed with only its letter and place.
    for (const auto& [letter, point] : letters) {
        if (drives.count(letter)) continue;
        Drive d;  // not mounted now, kept for its SnapShots
        d.letter = letter;
        d.mountPoint = point;
        drives[letter] = std::move(d);
    }
    markPlaces(letters);
    std::vector<Drive> out;
    out.reserve(drives.size());
    // drives is ordered by letter, so the list comes out C first when the root is mounted, then D
    // onward.
    for (auto& [letter, d] : drives) out.push_back(std::move(d));
    return out;
}

}  // namespace quorin
