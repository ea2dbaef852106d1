#pragma once
// Writes a whole file so that readers see either the old content or the new, never a torn file:
// write a temporary file beside it, flush it, rename it over the target, flush the folder.
// The temporary file gets a fresh unique name and is never opened through a link; it is removed
// on any failure. A replaced file keeps its permissions, a new one is made 0600.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/Result.h"

namespace quorin {

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view content);
// Flushes a folder's entries (after a rename or a delete) so they survive a power cut.
Status SyncFolder(const std::filesystem::path& folder);
// Flushes a file's content to disk.
Status SyncFile(const std::filesystem::path& file);
// Starts writing a growing file's data to disk while it is still being written, so that its final
// flush has little left to wait for. Best effort: a failure only loses the head start.
class WriteBehind {
public:
    explicit WriteBehind(const std::filesystem::path& file);
    ~WriteBehind();
    // Queues what has been written so far for writing to disk, without waiting for it.
    void Start();

private:
    struct Open;  // the system's handle of the file, held by each port in its own way
    std::unique_ptr<Open> open_;
};

// Creates an empty file that no one else can have created: true when made, false when a file of
// that name is already there.
Result<bool> CreateNewFile(const std::filesystem::path& file);

// Renames within one file system and never replaces an existing target.
Status RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace quorin
