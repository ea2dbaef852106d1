#include "compare/ChangeTexts.h"

#include <iterator>

#include "compare/SizeText.h"

namespace quorin {

namespace {

struct FieldTexts {
    std::string_view name;
    std::string_view caption;  // starts the sentence
    bool values;               // whether the sentence goes on "from OLD to NEW"
};

// In the order of ChangeField.
constexpr FieldTexts kFields[] = {
    {"", "", false},
    {"size", "Size changed", true},
    {"modified", "File last modified changed", true},
    {"permissions", "Permissions changed", true},
    {"owner", "Owner changed", true},
    {"type", "Type changed", true},
    {"target", "Link target changed", true},
    // Fingerprints say nothing to a reader.
    {"content", "Content changed", false},
    {"links", "Links changed", true},
    {"status", "Status changed", true},
};
static_assert(std::size(kFields) == static_cast<std::size_t>(ChangeField::Status) + 1);

constexpr std::string_view kKinds[] = {"new", "deleted", "modified", "moved", "not compared"};
static_assert(std::size(kKinds) == static_cast<std::size_t>(ChangeKind::NotCompared) + 1);

}  // namespace

std::string_view KindName(ChangeKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

std::string_view FieldName(ChangeField field) { return kFields[static_cast<std::size_t>(field)].name; }

std::string ChangeText(const Change& change) {
    if (change.kind != ChangeKind::Modified) return {};
    const FieldTexts& field = kFields[static_cast<std::size_t>(change.field)];
    std::string text(field.caption);
    if (change.field == ChangeField::Content && change.contentOnly) text.append(", size and date kept");
    if (!field.values) return text;
    if (change.field == ChangeField::Size) {
        std::string from = SizeWords(change.oldValue), to = SizeWords(change.newValue);
        // Rounded alike, "from 3.0 KiB to 3.0 KiB" would say nothing changed: the bytes say what did.
        if (from == to && change.oldValue != change.newValue) {
            from = ByteWords(change.oldValue);
            to = ByteWords(change.newValue);
        }
        return text.append(" from ").append(from).append(" to ").append(to);
    }
    text.append(" from ").append(change.oldValue).append(" to ").append(change.newValue);
    return text;
}

std::string_view TypeName(std::uint32_t mode) {
    switch (mode & 0170000u) {
        case 0100000u:
            return "file";
        case 0120000u:
            return "link";
        case 0010000u:
            return "FIFO";
        case 0140000u:
            return "socket";
        case 0020000u:
        case 0060000u:
            return "device";
        case 0040000u:
            return "folder";
        default:
            return "unknown";
    }
}

namespace {

std::int64_t floorSeconds(std::int64_t ns) {
    const std::int64_t q = ns / 1000000000;
    return (ns % 1000000000 < 0) ? q - 1 : q;
}

// The moment to the second, and `digits` of its fraction (0, 3, 6 or 9).
std::string momentText(ModifiedTimeText& format, std::int64_t ns, int digits) {
    char buffer[kRowTextBuffer];
    const std::int64_t seconds = floorSeconds(ns);
    std::string text(buffer, format.Format(seconds, buffer));
    if (digits > 0) {
        const std::string fraction = std::to_string(1000000000 + (ns - seconds * 1000000000));
        text.append(".").append(fraction, 1, static_cast<std::size_t>(digits));
    }
    return text;
}

}  // namespace

// Two moments shown so that they read differently: milliseconds when the seconds agree, and finer
// still when those agree too (a rewrite within one millisecond).
void MomentTexts(ModifiedTimeText& format, std::int64_t olderNs, std::int64_t newerNs, std::string& olderText,
                 std::string& newerText) {
    int digits = 0;
    for (const std::int64_t unit : {std::int64_t{1000000000}, std::int64_t{1000000}, std::int64_t{1000}}) {
        const auto floorTo = [unit](std::int64_t ns) { return ns / unit - (ns % unit < 0 ? 1 : 0); };
        if (floorTo(olderNs) != floorTo(newerNs)) break;
        digits += 3;
    }
    olderText = momentText(format, olderNs, digits);
    newerText = momentText(format, newerNs, digits);
}

std::string OwnerText(OwnerNames& names, std::uint32_t uid, std::uint32_t gid) {
    return names.User(uid) + ":" + names.Group(gid);
}

}  // namespace quorin
