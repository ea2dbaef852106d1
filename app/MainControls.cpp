/*
 * Gathers the control constants into one static table, in creation order.
 */
#include "app/MainControls.h"

namespace quorin {

std::span<const MainControl> MainControls() {
    // Static constexpr storage keeps the returned span valid for the whole run.
    static constexpr MainControl all[] = {
        kCmdSettings, kCmdCompare, kCmdViewStats, kCmdDelete, kCmdDeleteAll, kCdmAbout,   kCmdHelp,      kCmdMinimize,
        kCmdExit,     kLblCmd,     kLblWebLink,   kCmdScan,   kCmdProps,     kListDrives, kTabSnapShots, kListSnaps,
        kLblProgress, kLblStatus,  kPbarFiles,    kPbarTotal, kCmdStop,      kImgPBOK,    kImgPBWorking,
    };
    return all;
}

}  // namespace quorin
