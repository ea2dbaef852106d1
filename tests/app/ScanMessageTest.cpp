/*
 * Tests the text of the closing scan message and of the scan progress line, both computed from
 * counts, times and a locale with no window involved. CompletedMessage takes the scanned and
 * not-ready drives, the seconds taken and the drives with nothing mounted, and gives an
 * information message when a drive was scanned and a warning when none was. ScanProgressText adds
 * an estimate only when an expected count is given and not yet passed, and a time left only later
 * in the walk.
 */
#include <gtest/gtest.h>

#include "app/ScanMessage.h"
#include "app/ScanProgressText.h"

using namespace quorin;

namespace {

// Builds a scanned drive with a fixed time stamp; the counts go in the order files, folders,
// unread.
ScannedDrive Walked(const char* path, std::uint64_t files, std::uint64_t folders, std::uint64_t unread = 0) {
    return {path, "01/01/2026 10:00:00", {files, folders, unread}};
}

}  // namespace

// "1 files" was wrong: every count and every unit is singular where it is one.
TEST(ScanMessage, NamesEachDriveItsCountsAndTheTimeTaken) {
    // A United States English locale groups thousands with commas, as in 1,234,567.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        std::vector<ScannedDrive> scanned;
        std::vector<std::string> notReady;
        std::int64_t seconds;
        const char* text;
        MessageIcon icon = MessageIcon::Information;
    };
    // Zero seconds reads "less than a second", and 61 seconds gives "1 minute 1 second".
    const Case cases[] = {
        {{Walked("C:", 1, 1)}, {}, 1, "Scan completed in 1 second\nDrive C: 1 file, 1 folder"},
        {{Walked("C:", 1234567, 2, 1)},
         {},
         0,
         "Scan completed in less than a second\nDrive C: 1,234,567 files, 2 folders; 1 folder could not be read"},
        {{Walked("C:", 0, 1)},
         {"D:"},
         61,
         "Scan completed in 1 minute 1 second\nDrive C: 0 files, 1 folder\nDrive D: is not ready!"},
        {{Walked("C:", 5, 4, 3), Walked("E:", 2, 1)},
         {"D:"},
         3720,
         "Scan completed in 1 hour 2 minutes\nDrive C: 5 files, 4 folders; 3 folders could not be read\n"
         "Drive E: 2 files, 1 folder\nDrive D: is not ready!"},
        {{}, {"D:"}, 0, "No SnapShot was made: drive D: is not ready!", MessageIcon::Warning},
        {{}, {"D:", "E:", "F:"}, 0, "No SnapShot was made: drives D:, E: and F: are not ready!", MessageIcon::Warning},
    };
    for (const Case& c : cases) {
        ScanOutcome outcome;
        outcome.scanned = c.scanned;
        outcome.notReady = c.notReady;
        // No missing mounts are passed, so no not-ready line names a place.
        const ScanMessage message = CompletedMessage(outcome, c.seconds, {}, english);
        EXPECT_EQ(message.text, QString::fromLatin1(c.text));
        EXPECT_EQ(message.icon, c.icon) << c.text;
    }

    // A drive with nothing mounted at its place names that place, in either closing message.
    const MissingMounts missing{{"D:", QStringLiteral("/media/usb")}};
    // The mount place is added only to D's line; E, with no entry in missing, gets the plain text.
    const std::pair<std::vector<std::string>, const char*> unmounted[] = {
        {{"D:"},
         "Scan completed in 1 second\nDrive C: 1 file, 1 folder\nDrive D: is not ready! /media/usb is not mounted."},
        {{"D:", "E:"},
         "Scan completed in 1 second\nDrive C: 1 file, 1 folder\nDrive D: is not ready! /media/usb is not "
         "mounted.\nDrive E: is not ready!"},
    };
    for (const auto& [notReady, text] : unmounted) {
        ScanOutcome outcome;
        outcome.scanned = {Walked("C:", 1, 1)};
        outcome.notReady = notReady;
        EXPECT_EQ(CompletedMessage(outcome, 1, missing, english).text, QString::fromLatin1(text));
    }
    // With no drive scanned, the warning names every not-ready drive and puts the missing mount on
    // a line of its own.
    ScanOutcome none;
    none.notReady = {"D:", "E:"};
    EXPECT_EQ(CompletedMessage(none, 0, missing, english).text,
              QStringLiteral("No SnapShot was made: drives D: and E: are not ready!\n/media/usb is not mounted."));

    // At most two units are named: 7199 seconds gives 1 hour 59 minutes and drops the 59 seconds.
    const std::pair<std::int64_t, const char*> durations[] = {
        {59, "59 seconds"},          {60, "1 minute"}, {125, "2 minutes 5 seconds"}, {3600, "1 hour"},
        {7199, "1 hour 59 minutes"},
    };
    for (const auto& [seconds, text] : durations) EXPECT_EQ(DurationText(seconds), QString::fromLatin1(text));
}

// The progress line keeps the described caption and adds how far the walk has come; an estimate
// only from a drive's last count, the time left only once the pace is known.
TEST(ScanProgress, TellsTheFilesSoFarAndWithAnEstimateHowFarAndHowLong) {
    // The C locale also groups thousands with commas here.
    const QLocale c(QLocale::C);
    ScanCounters hashing;
    hashing.files = 1;
    hashing.hashedFiles = 1;
    // 1.5 MiB, that is 1572864 bytes, is shown as "1.5 MiB".
    hashing.hashedBytes = 3 * 1024 * 1024 / 2;
    struct Case {
        std::uint64_t files;
        std::optional<std::uint64_t> expected;
        std::int64_t elapsedMs;
        const char* text;
    };
    // 12345 of 200000 is 6 %; at 50000 files after 10000 ms the pace is 5 files per ms, so the
    // 150000 left take 30 seconds. The 1000 ms case shows no time left, and 250000 passes the
    // estimate, so only the count is shown.
    const Case cases[] = {
        {0, std::nullopt, 0, "Scanning... Please wait... 0 files"},
        {1, std::nullopt, 5000, "Scanning... Please wait... 1 file"},
        {12345, 200000, 1000, "Scanning... Please wait... 12,345 of about 200,000 files (6 %)"},
        {50000, 200000, 10000,
         "Scanning... Please wait... 50,000 of about 200,000 files (25 %), about 30 seconds left"},
        {250000, 200000, 10000, "Scanning... Please wait... 250,000 files"},
    };
    for (const Case& k : cases) {
        ScanCounters counters;
        counters.files = k.files;
        EXPECT_EQ(ScanProgressText(counters, k.expected, k.elapsedMs, c), QString::fromUtf8(k.text)) << k.files;
    }
    // Hashed files add their count and size after the file count.
    EXPECT_EQ(ScanProgressText(hashing, std::nullopt, 0, c),
              "Scanning... Please wait... 1 file, 1 file hashed (1.5 MiB)");
}
