#pragma once
// Every text a change is shown with, in the report and in each printed form: the names of kinds
// and fields, the sentence of a modification, and how permission and owner values read (as
// `ls -l` shows permissions, user:group names as the machine that compares knows them).
#include <cstdint>
#include <string>
#include <string_view>

#include "compare/Change.h"
#include "platform/OwnerNames.h"
#include "platform/PermissionText.h"
#include "store/SnapshotTexts.h"

namespace quorin {

// "new", "deleted", "modified", "moved", "not compared".
std::string_view KindName(ChangeKind kind);
// "size", "modified", "permissions", "owner", "type", "target", "content", "links", "status";
// "" for None.
std::string_view FieldName(ChangeField field);
// The sentence of a modification, such as "Size changed from 1 byte to 2 bytes"; "" for any other kind.
std::string ChangeText(const Change& change);

// "user:group", names where known, numbers else.
std::string OwnerText(OwnerNames& names, std::uint32_t uid, std::uint32_t gid);

// What the mode's type bits make of an entry: "file", "link", "FIFO", "socket", "device",
// "folder"; "unknown" for bits no system gives.
std::string_view TypeName(std::uint32_t mode);
// Whether two modes differ in their type bits.
inline bool TypeDiffers(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0170000u) != 0; }

// Two moments (nanoseconds since 1970 UTC) of a change, as `format` writes the stored last-modified
// texts (local time on this machine, the locale's separators), to the second; with ".mmm" when
// the seconds agree, and ".mmmuuu" or ".mmmuuunnn" when those agree too, so that two different
// moments never read the same.
void MomentTexts(ModifiedTimeText& format, std::int64_t olderNs, std::int64_t newerNs, std::string& olderText,
                 std::string& newerText);

// The permission bits a change report compares: not the file type.
inline std::uint32_t PermissionBits(std::uint32_t mode) { return mode & 07777u; }

}  // namespace quorin
