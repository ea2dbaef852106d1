/*
 * Builds the fixed-size About dialog over an SVG background: version text, two link labels and the
 * legal notice above an OK button. The links are plain labels that act as links: the dialog
 * filters their events and, on a left click or on Enter, Return or Space, hands Shell the web
 * address or a mailto: address. The rendered background is cached in background_.
 */
#include "app/frmAbout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Maker.h"
#include "app/WindowLook.h"
#include "app/frmSplash.h"
#include "platform/qt/Shell.h"
#include "resources/Pictures.h"

namespace quorin {

namespace {

// Every label is transparent over the painted background and word-wrapped; name, when given,
// becomes its object name.
QLabel* text(const QString& content, double pointSize, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(content, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->setFont(TrebuchetFont(pointSize));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("background: transparent; color: #1e293b;"));
    return l;
}

// Reached by Tab as well as by the mouse; Enter or Space follows it, and a frame shows the focus.
QLabel* link(const QString& content, QWidget* parent, const char* name) {
    auto* l = text(content, 11, parent, name);
    // The dotted border is always there but transparent, so focus only recolours it and the text
    // does not move.
    l->setStyleSheet(
        QStringLiteral("QLabel { background: transparent; color: #1d4ed8; text-decoration: underline; "
                       "border: 1px dotted transparent; } QLabel:focus { border-color: #1d4ed8; }"));
    l->setCursor(Qt::PointingHandCursor);
    // No wrapping, so an address stays on one line.
    l->setWordWrap(false);
    l->setFocusPolicy(Qt::StrongFocus);
    l->setAccessibleName(content);
    return l;
}

bool IsFollowKey(const QEvent* event) {
    // Return (main keyboard) and Enter (keypad) both count; key releases and other events do not.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

frmAbout::frmAbout(Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      shell_(shell) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 84, 24, 16);
    lblVersion = text(VersionText(), 11, this, "lblVersion");
    layout->addWidget(lblVersion);
    layout->addSpacing(8);
    layout->addWidget(text(QStringLiteral("For online support please go to:"), 11, this));
    lblWebLink = link(kMakerWebText, this, "lblWebLink");
    layout->addWidget(lblWebLink);
    layout->addWidget(text(QStringLiteral("Or email your request to:"), 11, this));
    lblEmail = link(kSupportEmail, this, "lblEmail");
    layout->addWidget(lblEmail);
    layout->addSpacing(8);
    layout->addWidget(text(QStringLiteral("This program is protected by copyright law. It is provided as is, without "
                                          "warranty of any kind; the maker is not liable for any loss or damage "
                                          "arising from its use. SnapShots record the names, sizes and times of "
                                          "your files and never their contents."),
                           8.25, this));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As default button, OK takes Enter unless a link has the focus, where the filter consumes the
    // key first.
    cmdOK->setDefault(true);
    cmdOK->setFixedWidth(120);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    // OK is also the cancel button: Esc runs QDialog::reject, which closes the box the same way.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Enter still means OK when the box opens; the links come by Tab.
    cmdOK->setFocus();
    lblWebLink->installEventFilter(this);
    lblEmail->installEventFilter(this);
    // With the size fixed, background_ stays valid after the first paint.
    setFixedSize(420, 380);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // A click counts on the left button's release.
    const bool click =
        event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (click || IsFollowKey(event)) {
        if (watched == lblWebLink) {
            shell_.Open(kMakerWebAddress);
            // Returning true consumes the event so the label does not also handle it.
            return true;
        }
        if (watched == lblEmail) {
            shell_.Open(QStringLiteral("mailto:") + kSupportEmail);
            return true;
        }
    }
    // Other events and other watched objects go on to the base filter.
    return QDialog::eventFilter(watched, event);
}

void frmAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter, *this, QString::fromLatin1(pictures::kAboutWindow), background_);
}

}  // namespace quorin
