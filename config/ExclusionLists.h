#pragma once
// The do-not-scan and do-not-trace lists without their dialogs: the entry form, the drive form of
// a real folder, the default list, and the stored section (file1, file2, ...), read by the Scan
// command and the comparison as well.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DriveInfo.h"
#include "platform/SettingsStore.h"

namespace quorin {

using ExclusionEntries = std::vector<std::string>;

// The entry an added text makes: "" for an empty text (nothing is added), else the text with a
// "\" appended unless it ends in one. Upper-casing is the caller's, as each way of adding differs.
std::string EntryFromText(std::string_view text);

bool IsListed(const ExclusionEntries& entries, std::string_view entry);

// A real folder in drive form, "C:\HOME\user" (not upper-cased; a drive's root is "D:\"): the
// ready drive whose mount point is the deepest one holding the folder, then the rest of the path.
// nullopt when no ready drive holds it.
std::optional<std::string> DriveForm(const std::vector<Drive>& drives, const std::filesystem::path& folder);

// The entry a folder typed by hand makes, upper-cased and ending in "\": an absolute path
// ("/home/anna/tmp") in its drive form, as the folder picker gives it, or a drive form
// ("c:\home\anna\tmp") of a listed drive. "" for an empty text (nothing is added); nullopt for
// a text that names no folder of any drive.
std::optional<std::string> EntryFromTypedFolder(const std::vector<Drive>& drives, std::string_view text);

// The user's cache folder, the stand-in for the temporary Internet files: $XDG_CACHE_HOME when
// it is an absolute path, else $HOME/.cache; empty when neither is known.
std::filesystem::path UserCacheFolder(const char* xdgCacheHome, const char* home);
std::filesystem::path UserCacheFolder();

// The default list: "<drive>:\LOST+FOUND\" for every drive, ready or not, of type unknown, fixed
// or RAM disk, in drive order; then, when there is a drive C:, C:\TMP\, C:\VAR\TMP\,
// C:\VAR\CACHE\ and C:\VAR\LOG\; then the cache folder in drive form, upper-cased, with a "\"
// added ("\" alone when no drive holds it).
ExclusionEntries DefaultEntries(const std::vector<Drive>& drives, const std::filesystem::path& cacheFolder);

// The default Fingerprint list: the system's configuration, boot files and programs (/etc, /boot,
// /usr/bin, /usr/sbin, /usr/local/bin), each in the drive form of the ready drive that holds it,
// upper-cased with a "\" added, once each, in this order; a folder no drive holds is left out.
ExclusionEntries DefaultFingerprintEntries(const std::vector<Drive>& drives);

// The values of a list's section in stored order.
ExclusionEntries ReadEntries(SettingsStore& settings, std::string_view section);
// Rewrites the section whole in one write: file1, file2, ... in list order, the section made anew
// at the end. An empty list leaves no section.
Status WriteEntries(SettingsStore& settings, std::string_view section, const ExclusionEntries& entries);

}  // namespace quorin
