#include "platform/linux/PlaceMark.h"

#include <fstream>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FolderTrust.h"

namespace quorin {

namespace {

// A mount point fits in PATH_MAX; anything longer is not a mark of ours.
constexpr std::size_t kMaxMark = 4096 + 1;

// A place the mark can hold and give back: an absolute path on one line.
bool markable(std::string_view place) {
    return !place.empty() && place.size() < kMaxMark && place.front() == '/' &&
           place.find('\n') == std::string_view::npos && place.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> ReadPlaceMark(const std::filesystem::path& folder) {
    std::ifstream in(folder / kPlaceMarkName, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxMark + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (text.size() > kMaxMark || text.empty() || text.back() != '\n') return std::nullopt;
    text.pop_back();
    if (!markable(text)) return std::nullopt;
    return text;
}

Status WritePlaceMark(const std::filesystem::path& folder, std::string_view place) {
    // A mark that can't be read back would be written again at every look at the drives.
    if (!markable(place))
        return Status::Fail(StatusCode::BadRequest,
                            "Can't mark " + folder.string() + " with a place it can't give back");
    if (Status made = MakeFolders(folder, kFolderReadableByAll); !made) return made;
    return WriteFileAtomically(folder / kPlaceMarkName, std::string(place) + "\n");
}

}  // namespace quorin
