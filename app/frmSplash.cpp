/*
 * Builds a frameless splash window that stays above other windows, with the version label in its
 * corner and the picture painted as its background. It also holds the application's wait cursor
 * from its first show until it is hidden or destroyed. waitCursor_ records whether this window
 * pushed an override cursor. As a result, showEvent pushes at most one, and restoreCursor pops
 * only that one, whichever of hideEvent or the destructor runs first.
 */
#include "app/frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

#include "app/WindowLook.h"
#include "platform/Version.h"
#include "resources/Pictures.h"

namespace quorin {

QString VersionText() {
    return QStringLiteral("Version ") +
           QString::fromLatin1(kProgramVersion.data(), static_cast<qsizetype>(kProgramVersion.size()));
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Korvela Quorin"));
    // Showing the splash does not take the focus from whatever window has it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(399, 126);
    lblVersion = new QLabel(VersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(240, 98, 150, 20);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setFont(TrebuchetFont(9.75));
    lblVersion->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent;"));
    CentreOnScreen(*this);
}

frmSplash::~frmSplash() { restoreCursor(); }

void frmSplash::showEvent(QShowEvent* event) {
    if (!waitCursor_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
    raise();
    QWidget::showEvent(event);
}

void frmSplash::hideEvent(QHideEvent* event) {
    restoreCursor();
    QWidget::hideEvent(event);
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter, *this, QString::fromLatin1(pictures::kSplashWindow), background_);
}

void frmSplash::restoreCursor() {
    if (!waitCursor_) return;
    QGuiApplication::restoreOverrideCursor();
    waitCursor_ = false;
}

}  // namespace quorin
