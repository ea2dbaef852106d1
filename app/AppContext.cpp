/*
 * Builds and completes the run's AppContext. MakeSystemContext fills each service with this
 * machine's implementations, makes AppFolder the current directory and loads the settings file.
 * PrepareDataFolder must run afterwards to open the SnapShot store; until then the drive service's
 * callbacks see no store. UseSettingsFile and ShowSettingsNotice carry a damaged-file notice from
 * the settings load to the first message box. SettingsServicesOf hands the dialogs references into
 * the context, so each service it names must be set.
 */
#include "app/AppContext.h"

#include <system_error>
#include <utility>

#include "platform/AppFolder.h"
#include "platform/FolderTrust.h"
#include "platform/linux/DpkgPackageDatabase.h"
#include "platform/linux/IniSettingsStore.h"
#include "platform/linux/LinuxDriveInfo.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/linux/LinuxOwnerNames.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtShell.h"

namespace quorin {

Status AppContext::PrepareDataFolder() {
    // With no folder given, ResolveDataFolder chooses it; its failure is returned unchanged and
    // leaves snapshots unset.
    if (dataFolder.empty()) {
        auto resolved = ResolveDataFolder(appFolder);
        if (!resolved) return resolved.status();
        dataFolder = *resolved;
    } else {
        // A folder that was given is created here instead; a failure keeps its code, and its
        // message names the folder.
        if (Status made = MakeFolders(dataFolder, kFolderReadableByAll); !made)
            return Status::Fail(made.code(),
                                "Can't create the SnapShot folder " + dataFolder.string() + ": " + made.message());
    }
    // Reached only on success, so snapshots is set exactly when the Data folder is usable.
    snapshots = std::make_unique<SnapshotStore>(dataFolder, resultFolder);
    return Status::Ok();
}

void UseSettingsFile(AppContext& ctx, const std::filesystem::path& file) {
    auto settings = std::make_unique<IniSettingsStore>(file);
    ctx.settingsNotice = settings->TakeDamageNotice();
    ctx.settings = std::move(settings);
}

void ShowSettingsNotice(AppContext& ctx) {
    // Without a message service the notice stays, so a later call can still show it; std::exchange
    // empties it so it is shown only once.
    if (ctx.settingsNotice.empty() || !ctx.messages) return;
    ctx.messages->Show(QString::fromStdString(std::exchange(ctx.settingsNotice, {})), MessageIcon::Warning);
}

std::unique_ptr<AppContext> MakeSystemContext() {
    auto ctx = std::make_unique<AppContext>();
    ctx->appFolder = ExecutableFolder();
    ctx->resultFolder = CacheFolder();
    // The non-throwing overload is used, and ec is not checked afterwards.
    std::error_code ec;
    // Work from the program's own folder, so nothing depends on where the program was started from.
    std::filesystem::current_path(ctx->appFolder, ec);
    UseSettingsFile(*ctx, IniSettingsStore::DefaultPath());
    // The drives are first listed after the Data folder is resolved; until then no letter is forgotten.
    auto drives = std::make_unique<LinuxDriveInfo>(
        *ctx->settings, [c = ctx.get()](char letter) { return !c->snapshots || c->snapshots->HasSnapshots(letter); });
    // These lambdas hold the raw context pointer, so ctx must outlive drives, which it owns.
    drives->setDriveFolders([c = ctx.get()](char letter) {
        return c->snapshots ? c->snapshots->DriveFolder(letter) : std::filesystem::path();
    });
    ctx->drives = std::move(drives);
    ctx->mountNotifier = MakeMountNotifier();
    ctx->dataNotifier = MakeFolderNotifier();
    ctx->clock = std::make_unique<SystemClock>();
    ctx->listing = std::make_unique<LinuxFolderListing>();
    ctx->ownerNames = [] { return std::make_unique<LinuxOwnerNames>(); };
    // A new database is made on each call; it is null when none is present in the admin folder in
    // use.
    ctx->packages = []() -> std::unique_ptr<PackageDatabase> {
        const std::filesystem::path folder = DpkgPackageDatabase::AdminFolderInUse();
        if (!DpkgPackageDatabase::Present(folder)) return nullptr;
        return std::make_unique<DpkgPackageDatabase>(folder, DpkgPackageDatabase::LogInUse(),
                                                     DpkgPackageDatabase::ArchivesInUse());
    };
    ctx->messages = std::make_unique<QtMessages>();
    ctx->help = std::make_unique<HelpWindow>();
    // The shell gets the same owner-names factory as the comparisons.
    ctx->shell = std::make_unique<QtShell>(ctx->ownerNames);
    ctx->fileIcons = std::make_unique<SystemFileTypeIcons>();
    ctx->folderPicker = std::make_unique<QtFolderPicker>();
    ctx->savePicker = std::make_unique<QtSaveFilePicker>();
    ctx->commands = MakeCommandRunner();
    return ctx;
}

SettingsServices SettingsServicesOf(AppContext& ctx) {
    // Each pointer is dereferenced, so every one of these services must be set before this is
    // called.
    return SettingsServices{*ctx.settings, *ctx.drives, *ctx.messages, *ctx.help, *ctx.folderPicker, *ctx.commands};
}

}  // namespace quorin
