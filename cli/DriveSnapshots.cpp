/*
 * Resolves a drive letter typed on the command line to that drive's SnapShot store. It answers
 * BadRequest for a bad letter, for a drive list that can't be read, or for a letter that is
 * neither a current drive nor a folder in the store.
 */
#include "cli/DriveSnapshots.h"

#include <filesystem>

namespace quorin::cli {

Result<DriveSnapshots> OpenDriveSnapshots(CliEnvironment& env, std::string_view letterText) {
    const std::optional<char> letter = CliEnvironment::ParseLetter(letterText);
    if (!letter)
        return Status::Fail(StatusCode::BadRequest, "\"" + std::string(letterText) + "\" is not a drive letter");
    Result<DriveInfo*> drives = env.Drives();
    if (!drives) return Status::Fail(StatusCode::BadRequest, drives.message());
    Result<SnapshotStore> store = env.Store();
    if (!store) return store.status();
    const std::string name = std::string(1, *letter) + ":";
    std::error_code ec;
    // The folder is only checked for, never created, and an error in the check counts as no
    // folder.
    if (!(*drives)->GetDrive(name) && !std::filesystem::is_directory(store->DriveFolder(*letter), ec))
        return Status::Fail(StatusCode::BadRequest, "Drive " + name + " is unknown");
    return DriveSnapshots{*letter, std::move(*store)};
}

}  // namespace quorin::cli
