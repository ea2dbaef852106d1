#include "platform/linux/PlaceMark.h"

#include <fstream>
#include <system_error>

#include "platform/linux/AtomicFile.h"

namespace quorin {

namespace {

// A mount point fits in PATH_MAX; anything longer is not a mark of ours.
constexpr std::size_t kMaxMark = 4096 + 1;

}  // namespace

std::optional<std::string> ReadPlaceMark(const std::filesystem::path& folder) {
    std::ifstream in(folder / kPlaceMarkName, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxMark + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (text.size() > kMaxMark || text.empty() || text.back() != '\n') return std::nullopt;
    text.pop_back();
    if (text.empty() || text.front() != '/' || text.find('\n') != std::string::npos ||
        text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

Status WritePlaceMark(const std::filesystem::path& folder, std::string_view place) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Status::Fail("Can't create " + folder.string() + ": " + ec.message());
    return WriteFileAtomically(folder / kPlaceMarkName, std::string(place) + "\n");
}

}  // namespace quorin
