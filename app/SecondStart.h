#pragma once
// What a second start of the program hands over to the running one: its main window comes to the
// front, and `--compare LETTER [FIRST SECOND]` opens that Trace Report here.
#include <QStringList>

namespace quorin {

class frmMain;

// arguments: the second start's, its program name first. A request that can't be met is told in
// a box over this window.
void TakeSecondStart(frmMain& window, const QStringList& arguments);

}  // namespace quorin
