/*
 * Wraps an opened SnapshotReader with the path, display name, drive letter and drive root it is
 * known by. The two factories differ only in where the name, letter and root come from. In both, a
 * format-2 SnapShot takes its root from its own Made record.
 */
#include "store/OpenedSnapshot.h"

#include <utility>

namespace quorin {

// moment_ is declared last, so name_ and reader_ are already set when MomentOf reads them. Moving
// it above either of them would read an unset member.
OpenedSnapshot::OpenedSnapshot(std::unique_ptr<SnapshotReader> reader, std::filesystem::path path, std::string name,
                               char letter, std::string root)
    : reader_(std::move(reader)),
      path_(std::move(path)),
      name_(std::move(name)),
      letter_(letter),
      root_(std::move(root)),
      moment_(MomentOf(name_, reader_->MadeUtc())) {}

Result<OpenedSnapshot> OpenedSnapshot::Open(std::filesystem::path path, std::string displayName, char letter,
                                            std::string driveRoot, int newest) {
    auto reader = SnapshotReader::Open(path, displayName, newest);
    if (!reader) return reader.status();
    if ((*reader)->FormatVersion() == kSnapshotFormat2) driveRoot = (*reader)->Made()->root;
    return OpenedSnapshot(std::move(reader.value()), std::move(path), std::move(displayName), letter,
                          std::move(driveRoot));
}

Result<OpenedSnapshot> OpenedSnapshot::OpenFile(std::filesystem::path path, char fallbackLetter, int newest) {
    std::string name = path.string();
    auto reader = SnapshotReader::Open(path, name, newest);
    if (!reader) return reader.status();
    // If the drive letter can't be read, the file is refused. A SnapShot that records no letter
    // takes fallbackLetter.
    const auto letter = (*reader)->DriveLetter();
    if (!letter) return letter.status();
    // Without a root of its own a copied SnapShot has none on this machine: stored paths only.
    std::string root = (*reader)->FormatVersion() == kSnapshotFormat2 ? (*reader)->Made()->root : std::string();
    return OpenedSnapshot(std::move(reader.value()), std::move(path), std::move(name), letter->value_or(fallbackLetter),
                          std::move(root));
}

}  // namespace quorin
