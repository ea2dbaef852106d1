#include "cli/CliEnvironment.h"
#include "platform/VisibleText.h"

#include <iostream>

#include "config/ExclusionLists.h"
#include "config/FirstRun.h"
#include "platform/AppFolder.h"
#include "platform/FolderDriveInfo.h"
#include "platform/linux/IniSettingsStore.h"
#include "platform/linux/LibnotifyNotifier.h"
#include "platform/linux/LinuxDriveInfo.h"
#include "platform/linux/LinuxOwnerNames.h"

namespace quorin::cli {

void Complain(const std::string& message) { std::cerr << "quorin-cli: " << VisibleText(message) << '\n'; }

namespace {

// DIR is made when missing, but a DIR whose parent is missing is most likely a typing slip: making
// the whole path would start a new, empty store instead of showing the user's SnapShots.
std::string dataParentExists(std::string& dir) {
    std::filesystem::path path = std::filesystem::absolute(dir).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    std::error_code ec;
    if (std::filesystem::is_directory(path.parent_path(), ec)) return {};
    return "the folder " + path.parent_path().string() + " does not exist";
}

}  // namespace

void CliEnvironment::AddOptions(CLI::App& app) {
    app.add_option("--data", data_,
                   "Folder that holds the SnapShot folder Data (default: Data beside the program when it "
                   "can be written there and is not installed, else ~/.local/share/Korvela Quorin/Data); "
                   "made when missing, but its parent must exist")
        ->check(CLI::Validator(dataParentExists, ""));
    app.add_option("--drive", driveOptions_,
                   "Define drive X rooted at a folder for this run, as X=/path (repeatable, each letter "
                   "once); when given, these are the only drives");
}

std::optional<char> CliEnvironment::ParseLetter(std::string_view text) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[1] != ':')) return std::nullopt;
    char c = text[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    return c;
}

Result<SnapshotStore> CliEnvironment::Store() {
    if (!data_.empty()) return SnapshotStore(std::filesystem::path(data_) / "Data", CacheFolder());
    Result<std::filesystem::path> folder = ResolveDataFolder(ExecutableFolder());
    if (!folder) return folder.status();
    return SnapshotStore(*folder, CacheFolder());
}

SettingsStore& CliEnvironment::Settings() {
    if (!settings_) {
        auto settings = std::make_unique<IniSettingsStore>(IniSettingsStore::DefaultPath());
        if (const std::string notice = settings->TakeDamageNotice(); !notice.empty()) {
            Complain(notice);
            salvaged_ = true;
        }
        settings_ = std::move(settings);
    }
    return *settings_;
}

DriveInfo& CliEnvironment::machineDrives() {
    if (!machineDrives_) {
        // A letter is forgotten only when the SnapShot store is known to hold nothing for it.
        Result<SnapshotStore> store = Store();
        std::optional<SnapshotStore> folders;
        if (store) folders.emplace(*store);
        auto drives = std::make_unique<LinuxDriveInfo>(
            Settings(), [store = std::move(store)](char letter) { return !store || store->HasSnapshots(letter); });
        // Each drive folder names its place, so a lost drive list can't hand its letter to another.
        drives->setDriveFolders([folders = std::move(folders)](char letter) {
            return folders ? folders->DriveFolder(letter) : std::filesystem::path();
        });
        machineDrives_ = std::move(drives);
    }
    return *machineDrives_;
}

void CliEnvironment::WriteFirstRunDefaults() {
    // Asked first so that a run with its own drives lists the machine's only once ever.
    if (!FirstRunPending(Settings())) return;
    const Result<bool> written =
        quorin::WriteFirstRunDefaults(Settings(), machineDrives().Drives(), UserCacheFolder(), salvaged_);
    if (!written) Complain("The settings could not be saved: " + written.message());
}

OwnerNames& CliEnvironment::Owners() {
    if (!owners_) owners_ = std::make_unique<LinuxOwnerNames>();
    return *owners_;
}

DesktopNotifier& CliEnvironment::Notifier() {
    if (!notifier_) notifier_ = std::make_unique<LibnotifyNotifier>();
    return *notifier_;
}

Result<DriveInfo*> CliEnvironment::Drives() {
    if (drives_) return drives_.get();
    if (driveOptions_.empty()) return &machineDrives();
    auto folders = std::make_unique<FolderDriveInfo>();
    for (const std::string& option : driveOptions_) {
        const std::size_t eq = option.find('=');
        const std::optional<char> letter = eq == std::string::npos ? std::nullopt : ParseLetter(option.substr(0, eq));
        if (!letter || eq + 1 >= option.size())
            return Status::Fail(StatusCode::BadRequest,
                                "--drive wants a letter and a folder, as X=/path, not \"" + option + "\"");
        // Taking either folder would scan or compare a tree the user may not have meant.
        if (folders->Has(*letter))
            return Status::Fail(StatusCode::BadRequest,
                                "--drive " + std::string(1, *letter) + " is given twice; give each letter once");
        folders->Add(*letter, std::filesystem::absolute(option.substr(eq + 1)));
    }
    drives_ = std::move(folders);
    return drives_.get();
}

}  // namespace quorin::cli
