#pragma once
// Every picture the windows show, by its path among the built-in resources (resources/quorin.qrc).
// No window names a picture's path itself.

namespace quorin::pictures {

// Window backgrounds, drawn at the window's size.
inline constexpr const char* kMainWindow = ":/windows/main.svg";
inline constexpr const char* kSplashWindow = ":/windows/splash.svg";
inline constexpr const char* kStatsWindow = ":/windows/stats.svg";
inline constexpr const char* kAboutWindow = ":/windows/about.svg";

// Button pictures; kScan is also the program's icon, kCompare the Compare dialog's picture and
// kHelp every Help button's.
inline constexpr const char* kScan = ":/buttons/scan.svg";
inline constexpr const char* kCompare = ":/buttons/compare.svg";
inline constexpr const char* kStats = ":/buttons/stats.svg";
inline constexpr const char* kDelete = ":/buttons/delete.svg";
inline constexpr const char* kDeleteAll = ":/buttons/delete-all.svg";
inline constexpr const char* kAbout = ":/buttons/about.svg";
inline constexpr const char* kHelp = ":/buttons/help.svg";
inline constexpr const char* kMinimize = ":/buttons/minimize.svg";
inline constexpr const char* kExit = ":/buttons/exit.svg";
inline constexpr const char* kProperties = ":/buttons/properties.svg";
inline constexpr const char* kSettings = ":/buttons/settings.svg";
inline constexpr const char* kStop = ":/buttons/stop.svg";

// The idle and busy signs of the main window.
inline constexpr const char* kIdle = ":/signs/idle.svg";
inline constexpr const char* kBusy = ":/signs/busy.svg";

// Drives by kind, and a SnapShot row.
inline constexpr const char* kFixedDrive = ":/drives/drive.svg";
inline constexpr const char* kRemovableDrive = ":/drives/floppy.svg";
inline constexpr const char* kNetworkDrive = ":/drives/network.svg";
inline constexpr const char* kCdDrive = ":/drives/cd.svg";
inline constexpr const char* kSnapshotRow = ":/list/snapshot.svg";

// The report's 16 x 16 pictures; the exclusion lists show kFolderClosed too.
inline constexpr const char* kFolderClosed = ":/report/folder-closed.svg";             // yellow
inline constexpr const char* kFolderClosedLight = ":/report/folder-closed-light.svg";  // lighter
inline constexpr const char* kFolderOpenLight = ":/report/folder-open-light.svg";      // lighter
inline constexpr const char* kFolderOpen = ":/report/folder-open.svg";                 // yellow
inline constexpr const char* kDocument = ":/report/document.svg";
inline constexpr const char* kPlainFile = ":/report/file.svg";
inline constexpr const char* kProgram = ":/report/program.svg";     // .EXE
inline constexpr const char* kIconFile = ":/report/icon-file.svg";  // .ICO

// The report's header: its symbol, the strip across the window, and the pictures at its two ends.
inline constexpr const char* kReportSymbol = ":/report/trace.svg";
inline constexpr const char* kReportStrip = ":/report/header-mid.svg";
inline constexpr const char* kReportHeaderLeft = ":/report/header-first.svg";
inline constexpr const char* kReportHeaderRight = ":/report/header-second.svg";

// All of the above, for the check that each one is built in.
inline constexpr const char* kAll[] = {
    kMainWindow,
    kSplashWindow,
    kStatsWindow,
    kAboutWindow,
    kScan,
    kCompare,
    kStats,
    kDelete,
    kDeleteAll,
    kAbout,
    kHelp,
    kMinimize,
    kExit,
    kProperties,
    kSettings,
    kStop,
    kIdle,
    kBusy,
    kFixedDrive,
    kRemovableDrive,
    kNetworkDrive,
    kCdDrive,
    kSnapshotRow,
    kFolderClosed,
    kFolderClosedLight,
    kFolderOpenLight,
    kFolderOpen,
    kDocument,
    kPlainFile,
    kProgram,
    kIconFile,
    kReportSymbol,
    kReportStrip,
    kReportHeaderLeft,
    kReportHeaderRight,
};

}  // namespace quorin::pictures
