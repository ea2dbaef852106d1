#pragma once
// Debian's package database, read from dpkg's own files: the file lists and md5sums lists of its
// admin folder, the conffiles' checksums through dpkg-query, and the actions of its log (with the
// rotated logs beside it, compressed or not), and the files of a former version from the archive
// apt kept of it.
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/PackageDatabase.h"

namespace quorin {

class DpkgPackageDatabase : public PackageDatabase {
public:
    static constexpr const char* kAdminFolder = "/var/lib/dpkg";
    static constexpr const char* kLog = "/var/log/dpkg.log";
    static constexpr const char* kArchives = "/var/cache/apt/archives";

    explicit DpkgPackageDatabase(std::filesystem::path adminFolder = kAdminFolder, std::filesystem::path log = kLog,
                                 std::filesystem::path archives = kArchives);

    // The places in use: the defaults, or those QUORIN_DPKG_ADMINDIR, QUORIN_DPKG_LOG and
    // QUORIN_APT_ARCHIVES name (tests point them at a fixture).
    static std::filesystem::path AdminFolderInUse();
    static std::filesystem::path LogInUse();
    static std::filesystem::path ArchivesInUse();

    // Whether the admin folder holds dpkg's file lists: a system without them has no Debian packages.
    static bool Present(const std::filesystem::path& adminFolder = kAdminFolder);

    Result<std::vector<std::string>> Owners(std::span<const std::string_view> paths) override;
    Result<std::vector<std::optional<std::string>>> RecordedMd5(std::span<const OwnedFile> files) override;
    std::optional<std::string> CurrentMd5(std::string_view path) override;
    Result<std::vector<PackageAction>> Actions(std::int64_t from, std::int64_t to) override;
    std::vector<std::string> Records() const override;
    Result<std::vector<std::string>> FormerFiles(std::string_view package, std::string_view version) override;

private:
    // A path with its folder resolved through links, "/bin/x" as "/usr/bin/x"; as given when the
    // folder is gone.
    std::string RealOf(std::string_view path);

    std::filesystem::path admin_, log_, archives_;
    std::optional<std::vector<std::string>> archiveNames_;  // the archives folder's ".deb" files, read once
    std::unordered_map<std::string, std::string> folders_;  // folder as listed -> its real path
    std::unordered_map<std::string, std::string> stems_;    // package -> its lists' name, "libc6:amd64"
    // The actions of the window asked last.
    std::optional<std::pair<std::int64_t, std::int64_t>> actionsFor_;
    std::vector<PackageAction> actions_;
};

}  // namespace quorin
