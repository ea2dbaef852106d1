/*
 * Keeps the newest status text and lets FrameGate repaint the label at the screen's pace, while
 * Clear empties it at once.
 */
#include "app/StatusLine.h"
#include "platform/qt/VisibleString.h"

#include <QLabel>

namespace quorin {

StatusLine::StatusLine(QLabel* label, std::chrono::milliseconds frame)
    : QObject(label),
      label_(label),
      gate_(
          [this] {
              if (label_) label_->setText(VisibleString(text_));
          },
          frame) {}

void StatusLine::Show(std::string_view text) {
    text_.assign(text);
    gate_.Changed();
}

void StatusLine::Clear() {
    text_.clear();
    gate_.ShowNow();
}

}  // namespace quorin
