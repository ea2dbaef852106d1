#include "resources/Resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initQuorinResources() { Q_INIT_RESOURCE(quorin); }

namespace quorin {

void InitResources() {
    static const bool done = (initQuorinResources(), true);
    (void)done;
}

}  // namespace quorin
