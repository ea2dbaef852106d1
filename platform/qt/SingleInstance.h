#pragma once
// One running instance per user and display. The first start holds a lock file and listens on a
// local socket beside it; a second start hands its arguments over through that socket and ends.
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;

namespace quorin {

// "korvela-quorin-<user id>-<display>", the display's characters other than letters, digits, '.',
// '-' and '_' written as '_'; "none" without a display.
QString InstanceName(unsigned userId, const QString& display);

class SingleInstance : public QObject {
public:
    // folder empty: $XDG_RUNTIME_DIR, else the temp folder; name empty: this user's and display's.
    explicit SingleInstance(const QString& folder = {}, const QString& name = {});
    ~SingleInstance() override;

    // True when this process is the first: it holds the lock and listens.
    bool acquired() const { return acquired_; }
    // Second start: gives the arguments to the first; true once it has taken them.
    bool HandOver(const QStringList& arguments, int timeoutMs = 5000);
    // First start: what each second start hands over; those that came before are given now.
    void setHandler(std::function<void(const QStringList&)> handler);

private:
    void Accept();
    void Deliver(const QStringList& arguments);

    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool acquired_ = false;
    std::function<void(const QStringList&)> handler_;
    QList<QStringList> waiting_;
};

}  // namespace quorin
