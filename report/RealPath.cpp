#include "report/RealPath.h"

#include <string>
#include <system_error>
#include <vector>

#include "store/Collation.h"

namespace quorin {

namespace {

bool IsFolder(std::filesystem::file_status status) { return status.type() == std::filesystem::file_type::directory; }

bool KindFits(std::filesystem::file_status status, bool wantFolder) {
    return std::filesystem::exists(status) && IsFolder(status) == wantFolder;
}

// A name read from a database could climb out of the drive or hide a second step; no listing
// ever gives such a name, so it is simply not found.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> ResolveName(const std::filesystem::path& folder, std::string_view name,
                                                 bool wantFolder) {
    if (!IsPlainName(name)) return std::nullopt;
    std::error_code ec;
    std::filesystem::path exact = folder / std::string(name);
    if (ExistsAs(exact, wantFolder)) return exact;

    std::optional<std::string> best;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (NoCaseCompare(candidate, name) != 0 || (best && candidate >= *best)) continue;
        std::error_code kindError;
        if (KindFits(it->symlink_status(kindError), wantFolder)) best = std::move(candidate);
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

// Names themselves may hold a backslash, which the stored form can't tell from a separator: when
// a run of parts leads nowhere as separate names, it is tried as one name, shortest first.
std::optional<std::filesystem::path> ResolveParts(const std::filesystem::path& folder,
                                                  const std::vector<std::string_view>& parts, size_t from,
                                                  bool isFolder) {
    if (from == parts.size()) return folder;
    std::string name;
    for (size_t end = from; end < parts.size(); ++end) {
        if (end > from) name += '\\';
        name.append(parts[end]);
        const bool last = end + 1 == parts.size();
        auto next = ResolveName(folder, name, !last || isFolder);
        if (!next) continue;
        if (auto found = ResolveParts(*next, parts, end + 1, isFolder)) return found;
    }
    return std::nullopt;
}

}  // namespace

bool ExistsAs(const std::filesystem::path& path, bool wantFolder) {
    std::error_code ec;
    return KindFits(std::filesystem::symlink_status(path, ec), wantFolder);
}

std::optional<std::filesystem::path> RealPath(std::string_view stored, const std::vector<Drive>& drives) {
    if (stored.size() < 3 || stored[1] != ':' || stored[2] != '\\') return std::nullopt;
    const char letter = char(FoldNoCase(static_cast<unsigned char>(stored[0])));
    const Drive* drive = nullptr;
    for (const Drive& d : drives)
        if (char(FoldNoCase(static_cast<unsigned char>(d.letter))) == letter) drive = &d;
    // A drive that is not mounted now leaves its mount point as an empty folder of another drive.
    if (!drive || !drive->ready || drive->mountPoint.empty()) return std::nullopt;

    const std::filesystem::path root = drive->mountPoint;
    std::string_view rest = stored.substr(3);
    const bool isFolder = rest.empty() || rest.back() == '\\';
    if (isFolder && !rest.empty()) {
        rest.remove_suffix(1);
        if (rest.empty()) return std::nullopt;  // "X:\\": an empty name
    }
    if (rest.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) return std::nullopt;
        return root;
    }
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t slash = rest.find('\\', at);
        parts.push_back(rest.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    return ResolveParts(root, parts, 0, isFolder);
}

}  // namespace quorin
