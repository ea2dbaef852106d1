#include "cli/SnapshotNames.h"

#include <charconv>
#include <optional>

namespace quorin::cli {

namespace {

// The list index of a keyword or a position, which may lie outside the list; nothing when
// `given` is neither.
std::optional<long long> positionOf(std::string_view given, std::size_t size) {
    const auto count = static_cast<long long>(size);
    if (given == "latest") return count - 1;
    if (given == "previous") return count - 2;
    long long n = 0;
    const char* end = given.data() + given.size();
    const auto [ptr, ec] = std::from_chars(given.data(), end, n);
    if (given.empty() || ec != std::errc() || ptr != end || n == 0) return std::nullopt;
    return n > 0 ? n - 1 : count + n;
}

}  // namespace

Result<std::string> ResolveSnapshotName(const std::vector<SnapshotEntry>& list, std::string_view given, char letter) {
    for (const SnapshotEntry& e : list)
        if (e.displayName == given) return e.displayName;
    const std::string drive = "Drive " + std::string(1, letter) + ":";
    const std::optional<long long> index = positionOf(given, list.size());
    if (!index) return Status::Fail(StatusCode::NotFound, drive + " has no SnapShot \"" + std::string(given) + "\"");
    if (*index < 0 || *index >= static_cast<long long>(list.size()))
        return Status::Fail(StatusCode::NotFound, drive + " has no SnapShot " + std::string(given) + " (it has " +
                                                      std::to_string(list.size()) + ")");
    return list[static_cast<std::size_t>(*index)].displayName;
}

Result<std::pair<std::string, std::string>> ResolveComparedPair(const std::vector<SnapshotEntry>& list,
                                                                std::string_view first, std::string_view second,
                                                                char letter) {
    if (first.empty() && second.empty()) {
        if (list.size() < 2)
            return Status::Fail(StatusCode::NotFound,
                                "Drive " + std::string(1, letter) + ": has fewer than two SnapShots to compare");
        first = "previous";
        second = "latest";
    }
    Result<std::string> a = ResolveSnapshotName(list, first, letter);
    if (!a) return a.status();
    Result<std::string> b = ResolveSnapshotName(list, second, letter);
    if (!b) return b.status();
    return std::pair{*a, *b};
}

}  // namespace quorin::cli
