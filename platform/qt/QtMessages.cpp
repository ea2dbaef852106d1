#include "platform/qt/QtMessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QPointer>
#include <QWindow>

namespace quorin {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// A window a box may belong to: a splash stays on top of everything, and a box owned by it would too.
bool Owns(const QWidget* window) {
    return window && window->isVisible() && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog);
}

// Remembers the window of ours last in front, for a box that comes while another program is.
class LastActive : public QObject {
public:
    explicit LastActive(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("quorinLastActive"));
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            if (!focused) return;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->windowHandle() == focused && Owns(window)) last_ = window;
        });
    }
    QWidget* last() const { return last_; }

    static LastActive* Of(QCoreApplication* app) {
        if (!app) return nullptr;
        if (auto* found = app->findChild<LastActive*>(QStringLiteral("quorinLastActive"), Qt::FindDirectChildrenOnly))
            return found;
        return new LastActive(app);
    }

private:
    QPointer<QWidget> last_;
};

}  // namespace

QtMessages::QtMessages() { LastActive::Of(qApp); }

QWidget* FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget(); Owns(modal)) return modal;
    if (QWidget* active = QApplication::activeWindow(); Owns(active)) return active;
    if (const LastActive* tracker = LastActive::Of(qApp); tracker && Owns(tracker->last())) return tracker->last();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (Owns(window) && !window->parentWidget()) return window;
    return nullptr;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRequest& request, QWidget* parent) {
    return std::make_unique<QMessageBox>(boxIcon(request.icon), request.title, request.text,
                                         boxButtons(request.buttons), parent);
}

MessageAnswer QtMessages::Show(const MessageRequest& request) {
    QWidget* parent = FrontWindow();
    const auto box = MakeMessageBox(request, parent);
    // A notice such as "Scan completed" while another program is in front: the desktop marks our
    // window as asking for attention, rather than the box covering that program.
    if (parent && !QApplication::activeWindow()) QApplication::alert(parent);
    switch (box->exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            break;
    }
    // Closing a Yes/No box by Esc or its close box means No.
    return request.buttons == MessageButtons::YesNo      ? MessageAnswer::No
           : request.buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel
                                                         : MessageAnswer::Ok;
}

std::optional<QString> QtMessages::Input(const InputRequest& request) {
    bool ok = false;
    const QString text = QInputDialog::getText(FrontWindow(), request.title, request.prompt, QLineEdit::Normal,
                                               request.defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

}  // namespace quorin
