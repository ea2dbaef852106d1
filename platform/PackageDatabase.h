#pragma once
// What the system's package manager knows of the files it installed: which package owns a path,
// the checksum it recorded for it, and what it installed, upgraded or removed when. One
// implementation per packaging system (platform/linux/DpkgPackageDatabase.h for Debian's).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace quorin {

struct PackageAction {
    enum Kind { Install, Upgrade, Remove, Purge };
    Kind kind = Install;
    std::string name;        // without an architecture
    std::string oldVersion;  // "" for an install of a package not there before
    std::string newVersion;  // "" for a removal
    std::int64_t utc = 0;    // seconds since 1970
};

// A path and the package that owns it, for the checksum the package recorded.
struct OwnedFile {
    std::string_view path;
    std::string_view package;
};

class PackageDatabase {
public:
    virtual ~PackageDatabase() = default;

    // The package that owns each absolute path (its bytes), in the order given; "" for a path no
    // package owns. A path through a linked folder (/bin on a system whose /bin is /usr/bin) is
    // owned as its real one is.
    virtual Result<std::vector<std::string>> Owners(std::span<const std::string_view> paths) = 0;
    // The MD5 the owner recorded for each file, as 32 lower-case hex digits; none where it
    // recorded none.
    virtual Result<std::vector<std::optional<std::string>>> RecordedMd5(std::span<const OwnedFile> files) = 0;
    // The MD5 of a file's content as it is now; none when it is not a regular file that can be read.
    // Called from several threads at once.
    virtual std::optional<std::string> CurrentMd5(std::string_view path) = 0;
    // Every install, upgrade and removal from `from` to `to`, both included, oldest first.
    virtual Result<std::vector<PackageAction>> Actions(std::int64_t from, std::int64_t to) = 0;
    // The folders and files the package manager keeps its own records in, each an absolute path;
    // a folder ends in "/".
    virtual std::vector<std::string> Records() const = 0;
    // The absolute paths a version of a package installed, from the package manager's copy of
    // that version where it kept one; none when it kept none. A file an upgrade dropped or a
    // removal deleted has no owner left to ask, and this is what tells it was the package's.
    virtual Result<std::vector<std::string>> FormerFiles(std::string_view package, std::string_view version) = 0;
};

}  // namespace quorin
