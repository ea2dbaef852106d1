#include <gtest/gtest.h>

#include "platform/LinuxDriveInfo.h"
#include "platform/MemorySettingsStore.h"
#include "platform/MountTable.h"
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
    DriveSources sources(const std::string& mountinfo) {
        DriveSources s;
        s.mountInfo = dir.write("mountinfo", mountinfo);
        s.byLabel = dir / "by-label";
        s.sysDevBlock = dir / "sys";
        return s;
    }
};

}  // namespace

TEST(MountTable, LeavesOutPseudoFileSystemsAndUnescapesPaths) {
    const std::string text = line(1, "8:1", "/", "ext4", "/dev/sda1") + line(2, "0:5", "/proc", "proc", "proc") +
                             line(3, "0:6", "/sys", "sysfs", "sysfs") + line(4, "0:7", "/dev/pts", "devpts", "devpts") +
                             line(5, "7:1", "/snap/core/1", "squashfs", "/dev/loop1") +
                             line(6, "8:17", "/media/My\\040Disk", "vfat", "/dev/sdb1") +
                             line(7, "0:30", "/sys/fs/cgroup", "cgroup2", "cgroup2") +
                             line(8, "0:31", "/sys/fs/cgroup", "tmpfs", "tmpfs") +
                             line(9, "0:32", "/system", "ext4", "/dev/sdc1");
    const auto mounts = ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[1].mountPoint, "/media/My Disk");
    EXPECT_EQ(mounts[2].mountPoint, "/system");
    EXPECT_EQ(mounts[1].fsType, "vfat");
    EXPECT_EQ(mounts[1].major, 8u);
    EXPECT_EQ(mounts[1].minor, 17u);
}

TEST(DriveInfo, RootIsCAndOtherMountsKeepTheirLettersAcrossRuns) {
    Machine m;
    const auto home = m.mount("home"), data = m.mount("data");
    const std::string first = line(1, "8:1", "/", "ext4", "/dev/sda1") + line(2, "8:2", home, "ext4", "/dev/sda2");
    auto drives = LinuxDriveInfo(m.settings, m.sources(first)).Drives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].path(), "C:");
    EXPECT_EQ(drives[1].path(), "D:");
    EXPECT_EQ(drives[1].volumeName, home.string());

    // Next run: a new mount appears before the old one in the table; the old one keeps D.
    const std::string second = line(1, "8:1", "/", "ext4", "/dev/sda1") + line(3, "8:3", data, "xfs", "/dev/sda3") +
                               line(2, "8:2", home, "ext4", "/dev/sda2");
    drives = LinuxDriveInfo(m.settings, m.sources(second)).Drives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[1].mountPoint, home);
    EXPECT_EQ(drives[1].letter, 'D');
    EXPECT_EQ(drives[2].mountPoint, data);
    EXPECT_EQ(drives[2].letter, 'E');

    // Unmounted: still listed under its letter, not ready, no volume name.
    drives = LinuxDriveInfo(m.settings, m.sources(line(1, "8:1", "/", "ext4", "/dev/sda1") +
                                                  line(3, "8:3", data, "xfs", "/dev/sda3")))
                 .Drives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[1].letter, 'D');
    EXPECT_FALSE(drives[1].ready);
    EXPECT_TRUE(drives[1].volumeName.empty());
    EXPECT_TRUE(drives[2].ready);
    EXPECT_EQ(LinuxDriveInfo(m.settings, m.sources("")).GetDrive("E: something")->mountPoint, data);

    // A letter remembered for a place that is no longer a drive is not listed.
    m.settings.WriteSetting("Drives", "F", "/sys/fs/cgroup");
    EXPECT_FALSE(LinuxDriveInfo(m.settings, m.sources("")).GetDrive("F:"));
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
        {"tmpfs", "tmpfs", "0:41", -1, kDriveRamDisk},
        {"nfs4", "server:/export", "0:42", -1, kDriveNetwork},
        {"fuse.sshfs", "me@host:", "0:43", -1, kDriveNetwork},
        {"iso9660", "/dev/sr0", "11:0", -1, kDriveCdRom},
        {"vfat", "/dev/sdb1", "8:17", 1, kDriveRemovable},
        {"ext4", "/dev/sda2", "8:2", 0, kDriveFixed},
        {"zfs", "pool/data", "0:44", -1, kDriveUnknown},
    };
    std::string text;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const std::string point = i == 0 ? std::string("/") : m.mount("m" + std::to_string(i)).string();
        text += line(static_cast<int>(i) + 1, c.devNo, point, c.type, c.source);
        if (c.removable >= 0) m.dir.write("sys/" + c.devNo + "/removable", std::to_string(c.removable) + "\n");
    }
    const auto drives = LinuxDriveInfo(m.settings, m.sources(text)).Drives();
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
    const auto drives = LinuxDriveInfo(m.settings, m.sources(line(1, "8:33", usb, "vfat", device.string()) +
                                                             line(2, "8:34", other, "vfat", "/dev/nolabel")))
                            .Drives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].volumeName, "MY STICK");
    EXPECT_EQ(drives[1].volumeName, other.string());
    EXPECT_EQ(UnescapeMountText("MY\\x20STICK"), "MY STICK");
}
