/*
 * Draws a one-line scan progress report on standard error from counters the scan updates in place.
 * Folder stores the current folder, Tick redraws it at most every 250 ms and only when standard
 * error is a terminal, and Finish or Clear erase the live line before anything else is printed.
 * The counters are held by reference, so they must outlive this object.
 */
#include "cli/ScanProgress.h"
#include "platform/VisibleText.h"

#include <unistd.h>

#include <cstdio>

namespace quorin::cli {

namespace {

constexpr auto kRedraw = std::chrono::milliseconds(250);
constexpr std::size_t kFolderWidth = 60;

}  // namespace

ScanProgress::ScanProgress(const ScanCounters& counters)
    : counters_(counters),
      live_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

double ScanProgress::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string ScanProgress::line() const {
    const double s = seconds();
    char head[128];
    std::snprintf(head, sizeof head, "%llu files, %llu folders, %.0f files/s",
                  static_cast<unsigned long long>(counters_.files), static_cast<unsigned long long>(counters_.folders),
                  s > 0 ? static_cast<double>(counters_.files) / s : 0.0);
    std::string out = head;
    // The hashed part appears only once fingerprinting has counted a file or a byte; 3145728 bytes
    // print as 3.0 MiB.
    if (counters_.hashedFiles > 0 || counters_.hashedBytes > 0) {
        std::snprintf(head, sizeof head, ", %llu files hashed (%.1f MiB)",
                      static_cast<unsigned long long>(counters_.hashedFiles),
                      static_cast<double>(counters_.hashedBytes) / (1024.0 * 1024.0));
        out += head;
    }
    return out;
}

void ScanProgress::Tick() {
    if (!live_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedraw) return;
    lastDraw_ = now;
    // The tail of a long folder path says more than its head.
    std::string_view tail = folder_;
    const bool cut = tail.size() > kFolderWidth;
    // Keeps the last 60 bytes, then drops leading UTF-8 continuation bytes (10xxxxxx), so the
    // shown folder never starts in the middle of a character.
    if (cut) {
        tail = tail.substr(tail.size() - kFolderWidth);
        while (!tail.empty() && (static_cast<unsigned char>(tail.front()) & 0xC0) == 0x80) tail.remove_prefix(1);
    }
    const std::string folder = VisibleText(tail);
    // "\r\033[K" returns to the line's start and erases it, so each draw replaces the last.
    std::fprintf(stderr, "\r\033[K%s  %s%s", line().c_str(), cut ? "..." : "", folder.c_str());
    std::fflush(stderr);
}

void ScanProgress::Clear() {
    if (live_) std::fputs("\r\033[K", stderr);
}

void ScanProgress::Finish(std::string_view ending, std::string_view note) {
    Clear();
    std::fprintf(stderr, "%.*s: %s in %.1f s%s%.*s\n", static_cast<int>(ending.size()), ending.data(), line().c_str(),
                 seconds(), note.empty() ? "" : "; ", static_cast<int>(note.size()), note.data());
}

}  // namespace quorin::cli
