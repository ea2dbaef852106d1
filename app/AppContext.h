#pragma once
// The program-wide values and services of one run, created once at start-up and handed to the
// windows through their constructors. Tests fill one with doubles.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/DateTimeText.h"
#include "platform/DriveInfo.h"
#include "platform/FolderListing.h"
#include "platform/OwnerNames.h"
#include "platform/PackageDatabase.h"
#include "platform/Result.h"
#include "platform/SettingsStore.h"
#include "platform/qt/CommandRunner.h"
#include "platform/qt/FileTypeIcons.h"
#include "platform/qt/FolderNotifier.h"
#include "platform/qt/FolderPicker.h"
#include "platform/qt/Help.h"
#include "platform/qt/Messages.h"
#include "platform/qt/MountNotifier.h"
#include "platform/qt/SaveFilePicker.h"
#include "platform/qt/Shell.h"
#include "settings/SettingsServices.h"
#include "store/SnapshotStore.h"

namespace quorin {

struct AppContext {
    std::filesystem::path appFolder;     // AppFolder: the folder of the executable
    std::filesystem::path dataFolder;    // empty until resolved (PrepareDataFolder)
    std::filesystem::path resultFolder;  // comparison results: the user's cache folder; empty: beside the SnapShots
    std::unique_ptr<SettingsStore> settings;
    std::string settingsNotice;                    // a damaged settings file found at start, told once the window shows
    std::unique_ptr<DriveInfo> drives;             // the one drive-information component of the run
    std::unique_ptr<MountNotifier> mountNotifier;  // mounts and unmounts while the window runs; may be unset
    std::unique_ptr<FolderNotifier> dataNotifier;  // SnapShots added or deleted by other programs; may be unset
    std::unique_ptr<SnapshotStore> snapshots;      // set by PrepareDataFolder
    std::unique_ptr<Clock> clock;
    std::unique_ptr<FolderListing> listing;  // how the Scan command reads folders
    // The names of users and groups, made afresh for each comparison so a long-running window
    // shows them as they are now.
    std::function<std::unique_ptr<OwnerNames>()> ownerNames;
    // The system's package database, made for each comparison that explains changes by package;
    // null where the system has none, and unset where nothing is to be asked.
    std::function<std::unique_ptr<PackageDatabase>()> packages;
    std::unique_ptr<Messages> messages;
    std::unique_ptr<Help> help;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<FileTypeIcons> fileIcons;    // pictures of file types in the report
    std::unique_ptr<FolderPicker> folderPicker;  // Add... of the exclusion dialogs
    std::unique_ptr<SaveFilePicker> savePicker;  // "Save report as..."
    std::unique_ptr<CommandRunner> commands;     // other programs, such as systemctl for the daily timer
    // StopFlag: the user's request to stop the running scan or comparison. The engine reads it
    // through WorkContext::stopFlag.
    bool stopFlag = false;

    // Resolves the Data folder (appFolder/Data, or the user's data folder when that can't be
    // written) unless one was given, creates it, and opens the SnapShot store on it.
    Status PrepareDataFolder();
};

// The settings store on `file`. A damaged file is set aside now, and settingsNotice tells where.
void UseSettingsFile(AppContext& ctx, const std::filesystem::path& file);
// Once the main window shows: the notice of a damaged settings file, as a warning, then never again.
void ShowSettingsNotice(AppContext& ctx);

// The services of this machine: the settings file of the user, the mounted drives, real message
// boxes, the help window and the desktop shell. Makes AppFolder the current directory.
std::unique_ptr<AppContext> MakeSystemContext();

// What the Settings and exclusion dialogs use of a context.
SettingsServices SettingsServicesOf(AppContext& ctx);

}  // namespace quorin
