// quorin-cli drives: one line per drive, tab-separated: letter, mount point, type (local, removable,
// network, cd, ram or other), 1 or 0 for ready, volume name; --long adds the file-system type, the
// size, the free space and the bytes its SnapShots use in the store. On a terminal a header line comes first and sizes
// are in K, M, G or T; otherwise sizes are in bytes. A drive that got no letter (D: to Z: all taken) is told on
// standard error.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/Commands.h"
#include "cli/ListLong.h"
#include "platform/VisibleText.h"

namespace quorin::cli {

namespace {

const char* typeName(int type) {
    switch (type) {
        case kDriveRemovable:
            return "removable";
        case kDriveFixed:
            return "local";
        case kDriveNetwork:
            return "network";
        case kDriveCdRom:
            return "cd";
        case kDriveRamDisk:
            return "ram";
        default:
            return "other";
    }
}

std::string sizeText(std::uintmax_t bytes, bool human) {
    if (!human) return std::to_string(bytes);
    static constexpr const char* units[] = {"", "K", "M", "G", "T", "P"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    if (unit == 0) return std::to_string(bytes);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%s", value, units[unit]);
    return text;
}

}  // namespace

void RegisterDrivesCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("drives", "List the drives");
    auto longForm = std::make_shared<bool>(false);
    sub->add_flag("--long,-l", *longForm,
                  "Add the file-system type, the size, the free space and the bytes the store uses for the drive");
    sub->callback([&env, longForm] {
        Result<DriveInfo*> drives = env.Drives();
        if (!drives) {
            Complain(drives.message());
            env.exitCode = ExitStatus(drives.status());
            return;
        }
        // Only the long form reads the store, so a bad Data folder never stops the plain list.
        std::optional<SnapshotStore> store;
        if (*longForm) {
            Result<SnapshotStore> opened = env.Store();
            if (opened) {
                store.emplace(std::move(*opened));
            } else {
                Complain(opened.message());
                env.exitCode = ExitStatus(opened.status());
            }
        }
        const bool terminal = ::isatty(STDOUT_FILENO) == 1;
        if (terminal)
            std::cout << "Drive\tMount point\tType\tReady\tVolume"
                      << (*longForm ? "\tFile system\tSize\tFree\tStored" : "") << '\n';
        for (const Drive& d : (*drives)->Drives()) {
            std::cout << d.letter << '\t' << VisibleText(d.mountPoint.string()) << '\t' << typeName(d.type) << '\t'
                      << (d.ready ? 1 : 0) << '\t' << VisibleText(d.volumeName);
            if (*longForm) {
                std::error_code ec;
                const std::filesystem::space_info space =
                    d.ready ? std::filesystem::space(d.mountPoint, ec) : std::filesystem::space_info{};
                std::cout << '\t' << (d.ready ? (*drives)->FileSystemOf(d) : std::string());
                if (d.ready && !ec)
                    std::cout << '\t' << sizeText(space.capacity, terminal) << '\t'
                              << sizeText(space.available, terminal);
                else
                    std::cout << "\t\t";
                std::cout << '\t';
                if (store) {
                    Result<std::uintmax_t> stored = DriveFolderBytes(*store, d.letter);
                    if (stored) {
                        std::cout << sizeText(*stored, terminal);
                    } else {
                        std::cout << '?';
                        Complain(stored.message());
                        env.exitCode = ExitStatus(stored.status());
                    }
                }
            }
            std::cout << '\n';
        }
        std::cout.flush();
        for (const std::filesystem::path& place : (*drives)->Unlettered())
            Complain(place.string() +
                     " is not listed: the letters D: to Z: are all taken. A letter is freed when "
                     "its drive is unmounted and has no SnapShots.");
    });
}

}  // namespace quorin::cli
