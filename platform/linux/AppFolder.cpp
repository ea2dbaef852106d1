/*
 * Finds the folders the program uses on Linux: the executable's folder, a Data folder beside it or
 * in the user's XDG data folder, and a cache folder. ResolveDataFolder tries each data candidate
 * in turn through usableFolder and, when both fail, returns one failure that carries both reasons.
 */
#include "platform/AppFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/FolderTrust.h"
#include "platform/SettingsStore.h"

namespace quorin {

namespace {

// Ok when the folder is there or made, and this user may write and enter it; else why not.
Status usableFolder(const std::filesystem::path& folder) {
    if (Status made = MakeFolders(folder, kFolderReadableByAll); !made) return made;
    // access checks with the real user's rights; errno is saved before strerror or other calls can
    // change it.
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return Status::Ok();
    const int error = errno;
    return Status::Fail(CodeOfErrno(error), folder.string() + ": " + std::strerror(error));
}

// Folders of installed programs belong to the package manager; even root, who could write there,
// keeps its SnapShots in its own data folder.
bool installedProgramFolder(const std::filesystem::path& folder) {
    const auto normal = folder.lexically_normal();
    auto part = normal.begin();
    // The first element of a rooted path is "/", so ++part reaches its first named folder:
    // "/usr/lib/x" yields "usr", "/opt/x" yields "opt", and "/" has none.
    if (!normal.has_root_directory() || ++part == normal.end()) return false;
    return *part == "usr" || *part == "bin" || *part == "sbin";
}

}  // namespace

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc, the current folder stands in for the executable's.
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

Result<std::filesystem::path> ResolveDataFolder(const std::filesystem::path& appFolder) {
    const auto beside = appFolder / "Data";
    // This stays the reason when the beside folder is skipped, so the final message still explains
    // it.
    Status besideStatus = Status::Fail(StatusCode::BadRequest, beside.string() + ": the program is installed");
    if (!installedProgramFolder(appFolder)) {
        besideStatus = usableFolder(beside);
        if (besideStatus) return beside;
    }
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    const auto fallback = base / std::string(kAppName) / "Data";
    Status fallbackStatus = Status::Fail(StatusCode::BadRequest, "neither XDG_DATA_HOME nor HOME is set");
    if (!base.empty()) {
        fallbackStatus = usableFolder(fallback);
        if (fallbackStatus) return fallback;
    }
    // The code comes from the fallback attempt, the last one tried.
    return Status::Fail(fallbackStatus.code(), "Can't create the SnapShot folder beside the program (" +
                                                   besideStatus.message() + ") nor in the user's data folder (" +
                                                   fallbackStatus.message() + ")");
}

// Without XDG_CACHE_HOME or HOME, the system temporary folder is used.
std::filesystem::path CacheFolder() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".cache";
    else
        base = std::filesystem::temp_directory_path();
    return base / std::string(kAppName);
}

}  // namespace quorin
