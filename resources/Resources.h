#pragma once
// The pictures and help pages built into the program, under ":/" (":/buttons/scan.svg",
// "qrc:/help/Help.html"...). The pictures' paths are in resources/Pictures.h.

namespace quorin {

// Registers the resources; a static library's resources are not registered until this runs.
// Safe to call more than once.
void InitResources();

}  // namespace quorin
