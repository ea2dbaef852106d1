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
    if (!field.values) return text;
    if (change.field == ChangeField::Size)
        return text.append(" from ")
            .append(SizeWords(change.oldValue))
            .append(" to ")
            .append(SizeWords(change.newValue));
    text.append(" from ").append(change.oldValue).append(" to ").append(change.newValue);
    return text;
}

std::string OwnerText(OwnerNames& names, std::uint32_t uid, std::uint32_t gid) {
    return names.User(uid) + ":" + names.Group(gid);
}

}  // namespace quorin
