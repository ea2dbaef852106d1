#include "platform/qt/SingleInstance.h"

#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace quorin {

namespace {

constexpr char kTaken = 'k';

QString CurrentDisplay() {
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? qEnvironmentVariable("DISPLAY") : wayland;
}

}  // namespace

QString InstanceName(unsigned userId, const QString& display) {
    QString shown = display.isEmpty() ? QStringLiteral("none") : display;
    for (QChar& c : shown)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return QStringLiteral("korvela-quorin-%1-%2").arg(userId).arg(shown);
}

SingleInstance::SingleInstance(const QString& folder, const QString& name) {
    QString place = folder;
    if (place.isEmpty()) place = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (place.isEmpty()) place = QDir::tempPath();
    const QString base = name.isEmpty() ? InstanceName(::getuid(), CurrentDisplay()) : name;
    socketPath_ = QDir(place).filePath(base);
    lock_ = std::make_unique<QLockFile>(socketPath_ + QStringLiteral(".lock"));
    // A lock left by a crashed instance is taken over, since its process no longer exists.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
    if (!acquired_) return;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket already there was left by a crashed instance.
    QLocalServer::removeServer(socketPath_);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    // Without the socket this instance still runs alone; a second start then fails to hand over.
    server_->listen(socketPath_);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QStringList arguments;
            in >> arguments;
            if (!in.commitTransaction()) return;  // the rest is on its way
            socket->write(&kTaken, 1);
            socket->flush();
            // Given once the answer is out: the handler may open a window with its own event loop.
            QTimer::singleShot(0, this, [this, arguments] { Deliver(arguments); });
        });
    }
}

void SingleInstance::Deliver(const QStringList& arguments) {
    if (handler_)
        handler_(arguments);
    else
        waiting_.append(arguments);
}

void SingleInstance::setHandler(std::function<void(const QStringList&)> handler) {
    handler_ = std::move(handler);
    const QList<QStringList> waiting = std::exchange(waiting_, {});
    for (const QStringList& arguments : waiting) Deliver(arguments);
}

bool SingleInstance::HandOver(const QStringList& arguments, int timeoutMs) {
    if (acquired_) return false;
    QLocalSocket socket;
    QEventLoop loop;
    bool taken = false;
    // The first instance may hold the lock but not listen yet: ask again until the time is up.
    QTimer retry;
    retry.setSingleShot(true);
    retry.setInterval(100);
    connect(&retry, &QTimer::timeout, &loop, [&] { socket.connectToServer(socketPath_); });
    connect(&socket, &QLocalSocket::errorOccurred, &loop, [&](QLocalSocket::LocalSocketError) {
        if (socket.state() == QLocalSocket::UnconnectedState && !taken) retry.start();
    });
    connect(&socket, &QLocalSocket::connected, &loop, [&] {
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out << arguments;
        socket.write(message);
    });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.read(1) == QByteArray(1, kTaken)) {
            taken = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToServer(socketPath_);
    loop.exec();
    socket.abort();
    return taken;
}

}  // namespace quorin
