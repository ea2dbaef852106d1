/*
 * Turns a user's SnapShot reference into a display name. An exact name in the list is tried first;
 * then positionOf maps "latest", "previous" or a signed position to an index, which the caller
 * checks against the list. ResolveComparedPair resolves two references in turn, defaulting to
 * previous and latest, and SnapshotNumberOutOfRange explains only numbers too large to parse.
 */
#include "cli/SnapshotNames.h"

#include <charconv>
#include <optional>

namespace quorin::cli {

namespace {

// A position as written: digits, with a "-" before them to count from the newest.
bool looksLikeNumber(std::string_view given) {
    // A lone "-" leaves nothing and is no number; "-5" and "12" are numbers.
    if (given.starts_with('-')) given.remove_prefix(1);
    return !given.empty() && given.find_first_not_of("0123456789") == std::string_view::npos;
}

// The list index of a keyword or a position, which may lie outside the list (a number too large
// for any list too); nothing when `given` is neither.
std::optional<long long> positionOf(std::string_view given, std::size_t size) {
    const auto count = static_cast<long long>(size);
    if (given == "latest") return count - 1;
    if (given == "previous") return count - 2;
    if (!looksLikeNumber(given)) return std::nullopt;
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(given.data(), given.data() + given.size(), n);
    // A number too large for long long still becomes an index outside every list: -1 when
    // negative, count when positive. The caller then reports a missing position rather than an
    // unknown name.
    if (ec == std::errc::result_out_of_range) return given.starts_with('-') ? -1 : count;
    if (ec != std::errc() || n == 0) return std::nullopt;
    // With 5 SnapShots, 2 gives index 1 and -2 gives 5 + -2 = 3, the one before the newest.
    return n > 0 ? n - 1 : count + n;
}

}  // namespace

std::string SnapshotNumberOutOfRange(std::string_view given) {
    long long n = 0;
    if (!looksLikeNumber(given) ||
        std::from_chars(given.data(), given.data() + given.size(), n).ec != std::errc::result_out_of_range)
        return {};
    return "the SnapShot number " + std::string(given) + " is out of range";
}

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
