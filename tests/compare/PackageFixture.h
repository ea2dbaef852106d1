#pragma once
// A package database of dpkg's own form in a temporary folder, owning files of a fake drive: three
// packages, their file lists, md5sums lists, a conffile in the status file, and a log with a
// rotated, compressed part. Log times are written in the zone Etc/GMT-2 (two hours ahead of UTC),
// which the code under test must be given as TZ.
#include <zlib.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace quorin::test {

inline constexpr const char* kPackageZone = "Etc/GMT-2";

// "2026-06-01 13:30:00" for 11:30:00 UTC.
inline std::string DpkgLogTime(std::int64_t utc) {
    const std::time_t local = static_cast<std::time_t>(utc + 2 * 3600);
    std::tm parts{};
    ::gmtime_r(&local, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

struct PackageFixture {
    std::filesystem::path root;  // the drive's files
    std::filesystem::path admin, log;

    static void Write(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    }

    // The files as the packages left them: tool upgraded, lib installed, conf's conffile and one
    // of its files edited by hand since.
    void WriteDrive() const {
        Write(root / "usr/bin/tool", "tool 1.3");
        std::filesystem::create_directory_symlink("usr/bin", root / "bin");
        Write(root / "usr/lib/libz.so.9", "lib");
        Write(root / "etc/conf.conf", "edited");
        Write(root / "usr/share/conf/readme", "readme");
        Write(root / "usr/share/conf/hacked", "hacked");
        Write(root / "home/notes.txt", "mine");
    }

    // `inside` falls between the two SnapShots, `before` and `after` outside them.
    void WriteDatabase(std::int64_t before, std::int64_t inside, std::int64_t after) const {
        const std::string r = root.string();
        const std::string rel = r.substr(1);
        // dpkg names the folder /bin, where the drive holds usr/bin.
        Write(admin / "info/tool.list", "/.\n" + r + "\n" + r + "/bin\n" + r + "/bin/tool\n");
        Write(admin / "info/tool.md5sums", "51c53645b1ce3954a0241e0b28086218  " + rel + "/bin/tool\n");
        Write(admin / "info/lib:amd64.list", r + "/usr/lib\n" + r + "/usr/lib/libz.so.9\n");
        Write(admin / "info/conf.list", r + "/etc/conf.conf\n" + r + "/usr/share/conf\n" + r +
                                            "/usr/share/conf/readme\n" + r + "/usr/share/conf/hacked\n");
        Write(admin / "info/conf.md5sums", "3905d7917f2b3429490b01cfb60d8f5b  " + rel +
                                               "/usr/share/conf/readme\n123402c04dcfb6625f688f771a5fc05d  " + rel +
                                               "/usr/share/conf/hacked\n");
        // The conffile's checksum ("original") lives only in the status file.
        Write(admin / "status",
              "Package: conf\nStatus: install ok installed\nPriority: optional\nSection: misc\n"
              "Maintainer: Nobody <nobody@example.org>\nArchitecture: amd64\nVersion: 1.0-1\nConffiles:\n " +
                  r + "/etc/conf.conf 919c8b643b7133116b02fc0d9bb7df3f\nDescription: a fixture\n\n");
        Write(log,
              DpkgLogTime(before) + " upgrade conf:amd64 0.9-1 1.0-1\n" + DpkgLogTime(inside) +
                  " startup packages configure\n" + DpkgLogTime(inside - 600) + " install tool:amd64 <none> 1.2-1\n" +
                  DpkgLogTime(inside) + " upgrade tool:amd64 1.2-1 1.3-1\n" + DpkgLogTime(inside) +
                  " status installed tool:amd64 1.3-1\n" + DpkgLogTime(after) + " remove tool:amd64 1.3-1 <none>\n");
        const std::string rotated = DpkgLogTime(inside) + " install lib:amd64 <none> 2.0-1\n";
        gzFile gz = ::gzopen((log.string() + ".1.gz").c_str(), "wb");
        ::gzwrite(gz, rotated.data(), static_cast<unsigned>(rotated.size()));
        ::gzclose(gz);
    }
};

}  // namespace quorin::test
