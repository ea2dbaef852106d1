#pragma once
// The box that ends a scan: which drives got a SnapShot and what each walk counted, how long it
// took, and which drives were not ready (and where nothing was mounted).
#include <QLocale>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

#include "platform/qt/Messages.h"
#include "scan/ScanCommand.h"

namespace quorin {

struct ScanMessage {
    QString text;
    MessageIcon icon;
};

// "less than a second", "1 second", "2 minutes 5 seconds", "1 hour 3 minutes".
QString DurationText(std::int64_t seconds);

// The place of each drive passed over because nothing is mounted there ("D:" -> "/media/usb").
using MissingMounts = std::map<std::string, QString>;

ScanMessage CompletedMessage(const ScanOutcome& outcome, std::int64_t seconds, const MissingMounts& missing = {},
                             const QLocale& locale = QLocale());

}  // namespace quorin
