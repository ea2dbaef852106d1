#pragma once
// The main window's progress line while a scan runs: the described caption, then how far the walk
// has come.
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

#include "scan/ScanCounters.h"

namespace quorin {

// "Scanning... Please wait... 12,345 files", with an estimate (the files the drives' latest
// SnapShots recorded) "12,345 of about 200,000 files (6 %), about 2 minutes left", and with
// fingerprints ", 120 files hashed (56.7 MiB)". The time left is told after a few seconds, when
// the pace is known.
QString ScanProgressText(const ScanCounters& counters, std::optional<std::uint64_t> expected, std::int64_t elapsedMs,
                         const QLocale& locale = QLocale());

}  // namespace quorin
