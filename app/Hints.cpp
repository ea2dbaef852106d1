/*
 * Looks hints up by object name in the shared control table.
 */
#include "app/Hints.h"

#include "app/MainControls.h"

namespace quorin {

QString HintFor(const QString& controlName) {
    // Controls without a hint are skipped, so their names yield "".
    for (const MainControl& control : MainControls())
        if (control.hint && controlName == QLatin1String(control.name)) return QString::fromLatin1(control.hint);
    return {};
}

}  // namespace quorin
