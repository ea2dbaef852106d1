#include "app/StatusLine.h"

#include <QLabel>

namespace quorin {

StatusLine::StatusLine(QLabel* label, std::chrono::milliseconds frame)
    : QObject(label), label_(label), frame_(frame) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, [this] { Apply(pending_); });
}

void StatusLine::Show(std::string_view text) {
    if (later_.isActive()) {
        pending_.assign(text);
        return;
    }
    const std::chrono::milliseconds since(sinceChange_.isValid() ? sinceChange_.elapsed() : frame_.count());
    if (since >= frame_) {
        Apply(text);
        return;
    }
    pending_.assign(text);
    later_.start(frame_ - since);
}

void StatusLine::Clear() {
    later_.stop();
    Apply({});
}

void StatusLine::Apply(std::string_view text) {
    if (label_) label_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    sinceChange_.start();
}

}  // namespace quorin
