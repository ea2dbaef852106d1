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
    if (change.field == ChangeField::Size)
        return text.append(" from ")
            .append(SizeWords(change.oldValue))
            .append(" to ")
            .append(SizeWords(change.newValue));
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

std::string momentText(ModifiedTimeText& format, std::int64_t ns, bool withMillis) {
    char buffer[kRowTextBuffer];
    const std::int64_t seconds = floorSeconds(ns);
    std::string text(buffer, format.Format(seconds, buffer));
    if (withMillis) {
        const auto millis = static_cast<int>((ns - seconds * 1000000000) / 1000000);
        text += '.';
        text += static_cast<char>('0' + millis / 100);
        text += static_cast<char>('0' + millis / 10 % 10);
        text += static_cast<char>('0' + millis % 10);
    }
    return text;
}

}  // namespace

void MomentTexts(ModifiedTimeText& format, std::int64_t olderNs, std::int64_t newerNs, std::string& olderText,
                 std::string& newerText) {
    const bool sameSecond = floorSeconds(olderNs) == floorSeconds(newerNs);
    olderText = momentText(format, olderNs, sameSecond);
    newerText = momentText(format, newerNs, sameSecond);
}

std::string OwnerText(OwnerNames& names, std::uint32_t uid, std::uint32_t gid) {
    return names.User(uid) + ":" + names.Group(gid);
}

}  // namespace quorin
