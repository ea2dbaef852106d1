#pragma once
// What a comparison found, as a value: the report and every printed form make their own text from
// it (compare/ChangeTexts.h), so none of them needs to read a sentence back.
#include <string>
#include <string_view>

namespace quorin {

// New, Deleted and Modified come in this order, first to last; the printed forms rely on it.
enum class ChangeKind { New, Deleted, Modified, Moved, NotCompared };

// Whether the package manager explains a change; NotAsked when explaining did not run, so the
// outputs leave its fields out.
enum class Explained { NotAsked, No, Yes };

// What a modification touched. SnapShots of versions 0 and 1 give Size, Modified, Permissions and
// Owner; the others are for the real facts of version 2.
enum class ChangeField { None, Size, Modified, Permissions, Owner, Type, Target, Content, Links, Status };

// Views into texts its maker keeps alive for the call that hands it on; a receiver copies what it
// keeps.
struct Change {
    ChangeKind kind = ChangeKind::Modified;
    std::string_view path = {};  // stored form, "C:\HOME\A.TXT"
    std::string_view real = {};  // on this machine; "" when the SnapShots don't know it
    // Where a moved file went; "" for every other kind.
    std::string_view toPath = {}, toReal = {};
    // A modification's field and its values as the report shows them: the SnapShots' texts for
    // size and date, permissions as `ls -l` shows them, owners as "user:group".
    ChangeField field = ChangeField::None;
    std::string_view oldValue = {}, newValue = {};
    // Content: the file kept its size and its modified time, so only a fingerprint shows the change.
    bool contentOnly = false;
    // The package that owns the file ("" for none) and what explains the change, or why it stands
    // out ("" when nothing is said); compare/PackageExplanation.h.
    std::string_view package = {};
    Explained explained = Explained::NotAsked;
    std::string_view why = {};
};

// A modification kept beyond the call that handed it on, its texts owned.
struct KeptChange {
    std::string path, real, oldValue, newValue, package, why;
    ChangeField field = ChangeField::None;
    bool contentOnly = false;
    Explained explained = Explained::NotAsked;

    static KeptChange Of(const Change& c) {
        return {std::string(c.path),
                std::string(c.real),
                std::string(c.oldValue),
                std::string(c.newValue),
                std::string(c.package),
                std::string(c.why),
                c.field,
                c.contentOnly,
                c.explained};
    }
    Change View() const {
        return Change{.kind = ChangeKind::Modified,
                      .path = path,
                      .real = real,
                      .field = field,
                      .oldValue = oldValue,
                      .newValue = newValue,
                      .contentOnly = contentOnly,
                      .package = package,
                      .explained = explained,
                      .why = why};
    }
};

}  // namespace quorin
