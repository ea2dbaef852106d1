#pragma once
// The main window's controls: name, place, picture and hint of each, in one table that the window,
// the hint line and the window renderer share.
#include <QRect>

#include <span>

#include "resources/Pictures.h"

namespace quorin {

struct MainControl {
    const char* name;             // the control's name, also its object name
    QRect place;                  // in window coordinates
    const char* picture;          // a path of resources/Pictures.h, or nullptr
    const char* hint = nullptr;   // the text of the hint line while the mouse or the focus is on it, or nullptr
    const char* label = nullptr;  // what a screen reader calls a picture button
};

// In the order in which the window creates them, top row first.
inline constexpr MainControl kCmdSettings{
    "cmdSettings", {16, 80, 81, 57}, pictures::kSettings, "Open Settings dialog", "Settings"};
inline constexpr MainControl kCmdCompare{
    "cmdCompare", {208, 80, 81, 57}, pictures::kCompare, "Select SnapShot that you want to Compare", "Compare"};
inline constexpr MainControl kCmdViewStats{"cmdViewStats",
                                           {296, 80, 81, 57},
                                           pictures::kStats,
                                           "View/Edit selected SnapShot stats and comments",
                                           "Stats and comments"};
inline constexpr MainControl kCmdDelete{
    "cmdDelete", {384, 80, 81, 57}, pictures::kDelete, "Delete selected SnapShots", "Delete"};
inline constexpr MainControl kCmdDeleteAll{
    "cmdDeleteAll", {472, 80, 81, 57}, pictures::kDeleteAll, "Delete ALL SnapShots for current drive", "Delete all"};
inline constexpr MainControl kCdmAbout{"cdmAbout", {600, 80, 81, 57}, pictures::kAbout, "About", "About"};
inline constexpr MainControl kCmdHelp{"cmdHelp", {688, 80, 81, 57}, pictures::kHelp, "Help dialog", "Help"};
inline constexpr MainControl kCmdMinimize{
    "cmdMinimize", {664, 8, 49, 25}, pictures::kMinimize, "Minimize to taskbar", "Minimize"};
inline constexpr MainControl kCmdExit{"cmdExit", {720, 8, 49, 25}, pictures::kExit, "Exit", "Exit"};
inline constexpr MainControl kLblCmd{"lblCmd", {24, 144, 569, 25}, nullptr};
// Sized to its text.
inline constexpr MainControl kLblWebLink{"lblWebLink", {608, 144, 0, 0}, nullptr, "Visit Korvela on Web"};
inline constexpr MainControl kCmdScan{
    "cmdScan", {16, 184, 81, 57}, pictures::kScan, "Make SnapShot for checked drives", "Scan"};
inline constexpr MainControl kCmdProps{
    "cmdProps", {104, 184, 81, 57}, pictures::kProperties, "Display selected drive properties", "Drive properties"};
inline constexpr MainControl kListDrives{"listDrives", {16, 252, 169, 201}, nullptr};
inline constexpr MainControl kTabSnapShots{"tabSnapShots", {208, 184, 561, 273}, nullptr};
// Lies over the tab strip's page.
inline constexpr MainControl kListSnaps{"listSnaps", {216, 216, 545, 233}, nullptr};
inline constexpr MainControl kLblProgress{"lblProgress", {16, 472, 737, 25}, nullptr};
inline constexpr MainControl kLblStatus{"lblStatus", {16, 504, 633, 33}, nullptr};
inline constexpr MainControl kPbarFiles{"pbarFiles", {16, 504, 625, 12}, nullptr};
inline constexpr MainControl kPbarTotal{"pbarTotal", {16, 525, 625, 15}, nullptr};
inline constexpr MainControl kCmdStop{
    "cmdStop", {656, 502, 57, 40}, pictures::kStop, "STOP the current process", "Stop"};
inline constexpr MainControl kImgPBOK{"imgPBOK", {728, 504, 32, 32}, pictures::kIdle};
inline constexpr MainControl kImgPBWorking{"imgPBWorking", {728, 504, 32, 32}, pictures::kBusy};

// All of them, in the order above.
std::span<const MainControl> MainControls();

}  // namespace quorin
