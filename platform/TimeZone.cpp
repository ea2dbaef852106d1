/*
 * Reads a compiled zone file into two parallel tables: the moments the UTC offset changes and the
 * offset in force in each span between them. Load checks the name and reads the file, and Parse
 * skips the 32-bit block to reach the 64-bit one and validates it. OffsetAt and Instants then
 * binary-search the change table. offsets_ always holds one entry more than changes_.
 */
#include "platform/TimeZone.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace quorin {

namespace {

// Zone files store numbers big-endian: the bytes 00 00 0E 10 give 3600.
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::int64_t be64(const unsigned char* p) {
    return static_cast<std::int64_t>(std::uint64_t(be32(p)) << 32 | be32(p + 4));
}

struct Header {
    std::uint32_t isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt;
};

// A header is 44 bytes: the magic, a version byte, 15 reserved bytes, then six 32-bit counts
// starting at byte 20.
bool readHeader(std::string_view bytes, std::size_t at, Header& h, char& version) {
    if (bytes.size() < at + 44 || bytes.substr(at, 4) != "TZif") return false;
    version = bytes[at + 4];
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 20);
    h = {be32(p), be32(p + 4), be32(p + 8), be32(p + 12), be32(p + 16), be32(p + 20)};
    return true;
}

// Size of a data block after its header, with `timeSize` bytes per moment; nothing when the counts
// are absurd for the file.
std::optional<std::size_t> blockSize(const Header& h, std::size_t timeSize, std::size_t available) {
    // Each count is checked against the file size before the sum, so the products can't overflow;
    // typecnt is capped at 256 because a change's type index is one byte. The sum follows the
    // block's layout: per change a time and an index byte, 6-byte type records, abbreviation text,
    // leap records of a time plus 4 bytes, and one indicator byte each. E.g. 10 changes, 3 types
    // and 12 characters with 8-byte times: 10*9 + 18 + 12 = 120.
    if (h.typecnt == 0 || h.typecnt > 256 || h.timecnt > available || h.leapcnt > available || h.charcnt > available ||
        h.isstdcnt > h.typecnt || h.isutcnt > h.typecnt)
        return std::nullopt;
    return std::size_t(h.timecnt) * (timeSize + 1) + std::size_t(h.typecnt) * 6 + h.charcnt +
           std::size_t(h.leapcnt) * (timeSize + 4) + h.isstdcnt + h.isutcnt;
}

bool plainZoneName(std::string_view name) {
    // Parts are split at each '/'; an empty part (from "a//b" or a trailing '/'), "." or ".."
    // refuses the name. For "Europe/Berlin" the loop sees "Europe", then "Berlin", then stops as
    // start passes the end.
    if (name.empty() || name.front() == '/' || name.size() > 255) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // A NUL byte would cut the path short when it is handed to the system.
    return name.find('\0') == std::string_view::npos;
}

}  // namespace

bool LocalInstants::Meets(const LocalInstants& other) const {
    // Compares each held moment with each of the other's; with count 0 on either side nothing
    // meets.
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < other.count; ++k)
            if (at[i] == other.at[k]) return true;
    return false;
}

std::int64_t SecondsOfDateTime(const DateTime& dt) {
    // Days from civil, proleptic Gregorian.
    const std::int64_t y = dt.year - (dt.month <= 2 ? 1 : 0);
    // Floor division for negative years: y = -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The year is counted from March, so the leap day falls at its end; January and February
    // belong to the previous year.
    const std::int64_t mp = (dt.month + 9) % 12;
    // Day of the year counted from March 1: for mp = 0 (March) it is day - 1, and for mp = 10
    // (January) it is 306 + day - 1.
    const std::int64_t doy = (153 * mp + 2) / 5 + dt.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count of 1970-01-01 in this scheme, so that date gives 0: y = 1969, era 4,
    // yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + dt.hour * 3600 + dt.minute * 60 + dt.second;
}

std::optional<TimeZone> TimeZone::Load(std::string_view name, const std::filesystem::path& root) {
    if (!plainZoneName(name)) return std::nullopt;
    // plainZoneName has already refused absolute names and "..", so the path stays textually under
    // root.
    std::ifstream in(root / std::filesystem::path(std::string(name)), std::ios::binary);
    if (!in) return std::nullopt;
    constexpr std::size_t kMaxBytes = 1 << 20;  // zone files are a few kilobytes
    std::string bytes;
    bytes.resize(kMaxBytes);
    // Reading stops at 1 MiB; gcount trims the buffer to what was read, so a shorter file leaves
    // no zero padding.
    in.read(bytes.data(), kMaxBytes);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(bytes);
}

std::optional<TimeZone> TimeZone::Parse(std::string_view bytes) {
    Header h1{}, h{};
    char version = 0;
    // Version 1 files have only 32-bit times, so they are refused.
    if (!readHeader(bytes, 0, h1, version) || version < '2') return std::nullopt;
    // The first block uses 4-byte times and is only skipped; the 64-bit header follows it.
    const auto skip = blockSize(h1, 4, bytes.size());
    if (!skip) return std::nullopt;
    const std::size_t second = 44 + *skip;
    if (!readHeader(bytes, second, h, version)) return std::nullopt;
    const auto size = blockSize(h, 8, bytes.size());
    const std::size_t data = second + 44;
    // This check also catches a file cut short inside the second block.
    if (!size || bytes.size() < data + *size) return std::nullopt;

    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + data);
    const unsigned char* indexes = p + std::size_t(h.timecnt) * 8;
    const unsigned char* types = indexes + h.timecnt;
    // Each type record starts with its signed offset from UTC in seconds; typecnt >= 1, enforced
    // by blockSize, makes type 0 readable.
    auto typeOffset = [&](std::size_t type) { return static_cast<std::int32_t>(be32(types + type * 6)); };

    TimeZone zone;
    // Before the first change, local time type 0 holds.
    zone.offsets_.push_back(typeOffset(0));
    for (std::uint32_t i = 0; i < h.timecnt; ++i) {
        const std::int64_t at = be64(p + std::size_t(i) * 8);
        // Out-of-range indexes and times that don't strictly rise are refused, because OffsetAt
        // and Instants binary-search changes_.
        if (indexes[i] >= h.typecnt) return std::nullopt;
        if (!zone.changes_.empty() && at <= zone.changes_.back()) return std::nullopt;
        zone.changes_.push_back(at);
        zone.offsets_.push_back(typeOffset(indexes[i]));
    }
    return zone;
}

// offsets_[i] holds from changes_[i - 1] on: the span of a moment is the number of changes at or
// before it.
std::int32_t TimeZone::OffsetAt(std::int64_t utc) const {
    // upper_bound counts the changes at or before utc. With changes {100, 200}: utc 50 gives 0,
    // 150 gives 1, and 200 gives 2, so a change takes effect at its own moment.
    return offsets_[static_cast<std::size_t>(std::upper_bound(changes_.begin(), changes_.end(), utc) -
                                             changes_.begin())];
}

// Each span between two changes has one offset; the local time stands for the moment
// local - offset of every span that moment falls in. Offsets stay within a day, so only the spans
// near the local time can hold it.
LocalInstants TimeZone::Instants(const DateTime& local) const {
    const std::int64_t seconds = SecondsOfDateTime(local);
    // A reach of two days on each side covers any offset under a day.
    constexpr std::int64_t kReach = 2 * 86400;
    const auto first = std::upper_bound(changes_.begin(), changes_.end(), seconds - kReach);
    const auto last = std::upper_bound(changes_.begin(), changes_.end(), seconds + kReach);
    LocalInstants out;
    // Spans run from the count of changes at or before seconds - kReach up to the count at or
    // before seconds + kReach, inclusive; the last index can equal changes_.size(), the span after
    // the final change.
    for (auto span = static_cast<std::size_t>(first - changes_.begin());
         span <= static_cast<std::size_t>(last - changes_.begin()); ++span) {
        const std::int64_t moment = seconds - offsets_[span];
        const bool afterStart = span == 0 || moment >= changes_[span - 1];
        const bool beforeEnd = span == changes_.size() || moment < changes_[span];
        // A span counts only if its candidate moment lies inside it. Take a change at 1000 from
        // offset 3600 to 7200: local 4700 gives 1100 for the first span (past its end) and -2500
        // for the second (before its start), so none. After a change back from 7200 to 3600, local
        // 8000 gives 800 and 4400, both inside, so two.
        if (!afterStart || !beforeEnd) continue;
        if (out.count == 1 && out.at[0] == moment) continue;
        if (out.count < 2) out.at[out.count++] = moment;
    }
    return out;
}

}  // namespace quorin
