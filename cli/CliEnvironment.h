#pragma once
// What every subcommand of quorin-cli shares: the global options and the stores and drives they
// resolve to. Exit statuses come from cli/ExitStatus.h.
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/ExitStatus.h"
#include "platform/DesktopNotifier.h"
#include "platform/DriveInfo.h"
#include "platform/OwnerNames.h"
#include "platform/Result.h"
#include "platform/SettingsStore.h"
#include "store/SnapshotStore.h"

namespace quorin::cli {

class CliEnvironment {
public:
    // Adds --data and --drive to the top-level app.
    void AddOptions(CLI::App& app);

    // The SnapShot store: DIR/Data for --data DIR, else beside the executable (or the user's data
    // folder when that can't be written or the program is installed).
    Result<SnapshotStore> Store();
    // The per-user settings file, as the window uses it.
    SettingsStore& Settings();
    // The drives of --drive options when there are any (and only those), else the machine's.
    Result<DriveInfo*> Drives();
    // For a command that scans: the first-start defaults (switches and exclusion lists), written
    // when no program has written them yet. The lists come from the machine's drives, also when
    // --drive gives this run others. A failure is told and the run goes on without them.
    void WriteFirstRunDefaults();
    // The users and groups of this machine, for the owner changes of a comparison.
    OwnerNames& Owners();
    // Notices on the user's desktop; a test hands in its own first.
    DesktopNotifier& Notifier();
    void SetNotifier(std::unique_ptr<DesktopNotifier> notifier) { notifier_ = std::move(notifier); }

    // "C", "c" or "C:" to 'C'; nothing for anything else.
    static std::optional<char> ParseLetter(std::string_view text);

    int exitCode = 0;

private:
    DriveInfo& machineDrives();

    std::string data_;
    std::vector<std::string> driveOptions_;
    std::unique_ptr<SettingsStore> settings_;
    bool salvaged_ = false;  // the settings file was damaged and what parsed of it kept
    std::unique_ptr<DriveInfo> machineDrives_;
    std::unique_ptr<DriveInfo> drives_;
    std::unique_ptr<OwnerNames> owners_;
    std::unique_ptr<DesktopNotifier> notifier_;
};

// Prints a message for the user on standard error.
void Complain(const std::string& message);

}  // namespace quorin::cli
