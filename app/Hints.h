#pragma once
// The hint line of the main window: what each control does, shown while the mouse is over it.
#include <QString>

namespace quorin {

// The hint of a control, by its object name; "" for a control without one.
QString HintFor(const QString& controlName);

}  // namespace quorin
