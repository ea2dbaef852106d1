#include "app/SecondStart.h"

#include "app/AppContext.h"
#include "app/CompareAtStart.h"
#include "app/frmMain.h"

namespace quorin {

void TakeSecondStart(frmMain& window, const QStringList& arguments) {
    window.show();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
    auto request = ParseCompareAtStart(arguments);
    if (!request) {
        window.context().messages->Show(QString::fromStdString(request.message()), MessageIcon::Error);
        return;
    }
    // A refusal is told by StartCompareAtStart; the second start has ended by then.
    if (*request) StartCompareAtStart(window, **request);
}

}  // namespace quorin
