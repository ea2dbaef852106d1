#include <gtest/gtest.h>

#include <set>

#include "platform/MountTable.h"
#include "platform/linux/LinuxDriveInfo.h"
#include "platform/linux/PlaceMark.h"
#include "platform/testing/MemorySettingsStore.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

// A mountinfo line for a mount point; fields as the kernel writes them.
std::string line(int id, const std::string& devNo, const std::string& point, const std::string& type,
                 const std::string& source) {
    return std::to_string(id) + " 1 " + devNo + " / " + point + " rw,relatime shared:1 - " + type + " " + source +
           " rw\n";
}

struct Machine {
    TempDir dir;
    MemorySettingsStore settings;
    std::filesystem::path mount(const std::string& name) {
        auto p = dir / name;
        std::filesystem::create_directories(p);
        return p;
    }
    std::set<char> withSnapshots;  // letters whose Data folder holds SnapShots
    LinuxDriveInfo info(const std::string& mountinfo) {
        return LinuxDriveInfo(
            settings, [this](char letter) { return withSnapshots.count(letter) > 0; }, sources(mountinfo));
    }
    DriveSources sources(const std::string& mountinfo) {
        DriveSources s;
        s.mountInfo = dir.write("mountinfo", mountinfo);
        s.byLabel = dir / "by-label";
        s.sysDevBlock = dir / "sys";
        return s;
    }
};

}  // namespace

// What a desktop with containers, snaps and portals mounts: only what a user calls a drive stays.
TEST(MountTable, OnlyDrivesAreLeft) {
    struct Case {
        std::string devNo, root, point, type, source;
        bool drive;
    };
    const std::vector<Case> cases = {
        {"8:1", "/", "/", "ext4", "/dev/sda1", true},
        {"0:5", "/", "/proc", "proc", "proc", false},
        {"0:6", "/", "/sys", "sysfs", "sysfs", false},
        {"0:7", "/", "/sys/kernel/tracing", "tracefs", "tracefs", false},
        {"0:8", "/", "/sys/fs/cgroup", "tmpfs", "tmpfs", false},
        {"0:9", "/", "/dev", "devtmpfs", "udev", false},
        {"0:10", "/", "/dev/shm", "tmpfs", "tmpfs", false},
        {"0:11", "/", "/run", "tmpfs", "tmpfs", false},
        {"0:12", "/", "/run/user/1000", "tmpfs", "tmpfs", false},
        {"0:13", "/", "/run/user/1000/doc", "fuse.portal", "portal", false},
        {"0:14", "net:[4026532]", "/run/docker/netns/1f2e", "nsfs", "nsfs", false},
        {"0:15", "/", "/run/snapd/ns", "tmpfs", "tmpfs", false},
        {"0:16", "/", "/var/lib/docker/overlay2/4c1b/merged", "overlay", "overlay", false},
        {"0:17", "/", "/var/lib/containers/storage/overlay/9a0e/merged", "overlay", "overlay", false},
        {"7:1", "/", "/snap/core22/1122", "squashfs", "/dev/loop1", false},
        {"7:2", "/", "/mnt/image", "squashfs", "/dev/loop2", false},
        {"0:18", "/", "/mnt/sandbox", "overlay", "overlay", false},
        {"8:17", "/", "/run/media/me/STICK", "vfat", "/dev/sdb1", true},
        {"8:33", "/", "/media/me/My\\040Disk", "exfat", "/dev/sdc1", true},
        {"0:19", "/", "/tmp/test-area", "tmpfs", "tmpfs", true},
        {"8:2", "/", "/home", "ext4", "/dev/sda2", true},
        {"8:2", "/me/docs", "/srv/docs", "ext4", "/dev/sda2", false},  // a bind mount of a folder
        {"8:2", "/", "/srv/home-again", "ext4", "/dev/sda2", false},   // a bind mount of the whole
        {"8:1", "/var/www", "/var/www-bind", "ext4", "/dev/sda1", false},
        {"0:40", "/@data", "/data", "btrfs", "/dev/sdd1", true},  // subvolumes side by side
        {"0:40", "/@backup", "/backup", "btrfs", "/dev/sdd1", true},
        {"0:41", "/", "/mnt/twice", "ext4", "/dev/sde1", false},  // hidden by the next one
        {"0:42", "/", "/mnt/twice", "xfs", "/dev/sde2", true},
    };
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        text += std::to_string(i + 20) + " 1 " + c.devNo + " " + c.root + " " + c.point + " rw shared:1 - " + c.type +
                " " + c.source + " rw\n";
        if (c.drive) expected.push_back(UnescapeMountText(c.point));
    }
    std::vector<std::string> kept;
    for (const Mount& m : ParseMountInfo(text)) kept.push_back(m.mountPoint);
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(ParseMountInfo(text).back().fsType, "xfs");
}

// One machine through a run of mounts and unmounts: which drives are listed and which letters are
// remembered. A letter stays with a place while it is mounted or has SnapShots; the lowest free
// letter goes to the next new mount; with D to Z taken a new mount gets none and is told.
TEST(DriveInfo, LettersFollowMountsAndSnapshots) {
    Machine m;
    const auto name = [&](const std::filesystem::path& p) {
        return p == "/" ? std::string("/") : p.filename().string();
    };
    std::vector<std::string> many;
    for (int i = 1; i <= 23; ++i) many.push_back("x" + std::to_string(i));
    struct Step {
        std::vector<std::string> mounted;  // besides "/", in table order
        std::set<char> snapshots;
        std::string drives;      // letter, "-" when not mounted ("!" when mounted, not ready), "=" and the place
        std::string remembered;  // the "Drives" section
        std::string unlettered;
    };
    std::vector<Step> steps = {
        {{"home", "usb"}, {}, "C=/ D=home E=usb", "D=home E=usb", ""},
        // A new mount before the old ones in the table: they keep their letters.
        {{"data", "home", "usb"}, {}, "C=/ D=home E=usb F=data", "D=home E=usb F=data", ""},
        // Gone: usb has SnapShots and stays, not ready; home has none and is forgotten.
        {{"data"}, {'E'}, "C=/ E-=usb F=data", "E=usb F=data", ""},
        // The lowest free letter goes to the next new mount.
        {{"data", "stick"}, {'E'}, "C=/ D=stick E-=usb F=data", "E=usb F=data D=stick", ""},
        {{"stick", "usb"}, {'E'}, "C=/ D=stick E=usb", "E=usb D=stick", ""},
    };
    // Every letter taken: the 24th drive gets none, and nothing is dropped silently.
    Step full{{"stick", "usb"}, {'E'}, "C=/ D=stick E=usb", "E=usb D=stick", "x22 x23"};
    full.mounted.insert(full.mounted.end(), many.begin(), many.end());
    for (int i = 0; i < 21; ++i) {
        const std::string letter(1, static_cast<char>('F' + i));
        full.drives += " " + letter + "=" + many[i];
        full.remembered += " " + letter + "=" + many[i];
    }
    steps.push_back(full);
    // x1 unmounted without SnapShots: its letter F goes to x22, the first one waiting.
    Step freed = full;
    freed.mounted.erase(std::find(freed.mounted.begin(), freed.mounted.end(), "x1"));
    freed.drives.replace(freed.drives.find("F=x1 "), 5, "");
    freed.drives.insert(freed.drives.find("G="), "F=x22 ");
    freed.remembered.replace(freed.remembered.find(" F=x1"), 5, "");
    freed.remembered += " F=x22";
    freed.unlettered = "x23";
    steps.push_back(freed);

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        std::string text = line(1, "8:1", "/", "ext4", "/dev/sda1");
        int id = 2;
        for (const std::string& place : step.mounted) {
            text += line(id, "0:" + std::to_string(100 + id), m.mount(place), "ext4", "/dev/" + place);
            ++id;
        }
        m.withSnapshots = step.snapshots;
        LinuxDriveInfo info = m.info(text);
        std::string drives, remembered, unlettered;
        for (const Drive& d : info.Drives())
            drives += (drives.empty() ? "" : " ") + std::string(1, d.letter) +
                      (d.ready         ? ""
                       : NotMounted(d) ? "-"
                                       : "!") +
                      "=" + name(d.mountPoint);
        for (const auto& [key, value] : m.settings.ReadSection("Drives"))
            remembered += (remembered.empty() ? "" : " ") + key + "=" + name(value);
        for (const auto& place : info.Unlettered()) unlettered += (unlettered.empty() ? "" : " ") + name(place);
        EXPECT_EQ(drives, step.drives) << "step " << i;
        EXPECT_EQ(remembered, step.remembered) << "step " << i;
        EXPECT_EQ(unlettered, step.unlettered) << "step " << i;
    }

    // Places an older version took for drives are forgotten even with SnapShots; GetDrive finds a
    // drive by its two-character name.
    m.settings.DeleteSection("Drives");
    m.settings.WriteSetting("Drives", "F", "/sys/fs/cgroup");
    m.settings.WriteSetting("Drives", "G", "/run/user/1000/doc");
    m.withSnapshots = {'F', 'G'};
    const auto usb = m.mount("usb");
    LinuxDriveInfo info = m.info(line(1, "8:1", "/", "ext4", "/dev/sda1") + line(2, "8:5", usb, "ext4", "/dev/sdb1"));
    EXPECT_FALSE(info.GetDrive("F:"));
    EXPECT_EQ(info.GetDrive("D: something")->mountPoint, usb);
    EXPECT_EQ(m.settings.ReadSection("Drives"), (SettingPairs{{"D", usb.string()}}));
}

// The "Drives" section lost with a damaged settings file: the marks in the Data folders give the
// letters with SnapShots back to their places, mounted or not, and a letter whose mark can't be
// read is handed to no one else.
TEST(DriveInfo, ALostSectionGivesLettersBackFromTheMarksOfFoldersWithSnapshots) {
    Machine m;
    const auto data = m.dir / "Data";
    const auto list = [&](const std::vector<std::string>& mounted) {
        std::string text = line(1, "8:1", "/", "ext4", "/dev/sda1");
        int id = 2;
        for (const std::string& place : mounted) {
            text += line(id, "0:" + std::to_string(100 + id), m.mount(place), "ext4", "/dev/" + place);
            ++id;
        }
        LinuxDriveInfo info = m.info(text);
        info.setDriveFolders([&](char letter) { return data / std::string(1, letter); });
        std::string drives;
        for (const Drive& d : info.Drives())
            drives += (drives.empty() ? "" : " ") + std::string(1, d.letter) + (d.ready ? "" : "-") + "=" +
                      (d.mountPoint == "/" ? std::string("/") : d.mountPoint.filename().string());
        return drives;
    };
    EXPECT_EQ(list({"home", "usb", "stick"}), "C=/ D=home E=usb F=stick");
    EXPECT_EQ(ReadPlaceMark(data / "E"), (m.dir / "usb").string());

    m.withSnapshots = {'D', 'E', 'F'};
    m.settings.DeleteSection("Drives");
    m.dir.write("Data/D/.place", "home\n");  // not a mount point: D's place can't be known
    EXPECT_EQ(list({"cam", "stick"}), "C=/ E-=usb F=stick G=cam");
    EXPECT_EQ(m.settings.ReadSection("Drives"), (SettingPairs{{"E", (m.dir / "usb").string()},
                                                              {"F", (m.dir / "stick").string()},
                                                              {"G", (m.dir / "cam").string()}}));
    EXPECT_EQ(ReadPlaceMark(data / "G"), (m.dir / "cam").string());

    // What a mark can't give back is never written.
    for (const std::string bad : {"relative/place", "/two\nlines", ""}) {
        EXPECT_FALSE(WritePlaceMark(data / "H", bad)) << bad;
        EXPECT_FALSE(ReadPlaceMark(data / "H"));
    }
}

TEST(DriveInfo, TypesFromFileSystemAndDevice) {
    Machine m;
    struct Case {
        std::string type, source, devNo;
        int removable;  // -1: no sysfs entry
        int expected;
    };
    const std::vector<Case> cases = {
        {"overlay", "overlay", "0:40", -1, kDriveFixed},  // as "/" below
        {"tmpfs", "tmpfs", "0:41", -1, kDriveRamDisk},         {"nfs4", "server:/export", "0:42", -1, kDriveNetwork},
        {"fuse.sshfs", "me@host:", "0:43", -1, kDriveNetwork}, {"iso9660", "/dev/sr0", "11:0", -1, kDriveCdRom},
        {"vfat", "/dev/sdb1", "8:17", 1, kDriveRemovable},     {"ext4", "/dev/sda2", "8:2", 0, kDriveFixed},
        {"zfs", "pool/data", "0:44", -1, kDriveUnknown},
    };
    std::string text;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const std::string point = i == 0 ? std::string("/") : m.mount("m" + std::to_string(i)).string();
        text += line(static_cast<int>(i) + 1, c.devNo, point, c.type, c.source);
        if (c.removable >= 0) m.dir.write("sys/" + c.devNo + "/removable", std::to_string(c.removable) + "\n");
    }
    const auto drives = m.info(text).Drives();
    ASSERT_EQ(drives.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(drives[i].type, cases[i].expected) << cases[i].type;
}

TEST(DriveInfo, VolumeNameIsTheLabelWhenThereIsOne) {
    Machine m;
    const auto usb = m.mount("usb");
    const auto device = m.dir.write("dev/sdc1", "");
    std::filesystem::create_directories(m.dir / "by-label");
    std::filesystem::create_symlink(device, m.dir / "by-label" / "MY\\x20STICK");
    const auto other = m.mount("other");
    const auto drives =
        m.info(line(1, "8:33", usb, "vfat", device.string()) + line(2, "8:34", other, "vfat", "/dev/nolabel")).Drives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].volumeName, "MY STICK");
    EXPECT_EQ(drives[1].volumeName, other.string());
    EXPECT_EQ(UnescapeMountText("MY\\x20STICK"), "MY STICK");
}
