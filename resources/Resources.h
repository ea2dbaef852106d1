#pragma once
// The pictures and help pages built into the program, under ":/" (":/buttons/scan.svg",
// "qrc:/help/Help.html"...). The report window's 16 x 16 pictures are named here so that their
// paths live in one place.

namespace quorin {

// Registers the resources; a static library's resources are not registered until this runs.
// Safe to call more than once.
void InitResources();

namespace pictures {
inline constexpr const char* kFolderClosed = ":/report/folder-closed.svg";            // yellow
inline constexpr const char* kFolderClosedLight = ":/report/folder-closed-light.svg";  // lighter
inline constexpr const char* kFolderOpenLight = ":/report/folder-open-light.svg";      // lighter
inline constexpr const char* kFolderOpen = ":/report/folder-open.svg";                 // yellow
inline constexpr const char* kDocument = ":/report/document.svg";
inline constexpr const char* kPlainFile = ":/report/file.svg";
inline constexpr const char* kProgram = ":/report/program.svg";   // .EXE
inline constexpr const char* kIconFile = ":/report/icon-file.svg";  // .ICO
inline constexpr const char* kSnapshotRow = ":/list/snapshot.svg";
}  // namespace pictures

}  // namespace quorin
