// What explaining changes by package costs: CHANGES changed paths taken from this machine's own
// dpkg file lists (nine in ten regular files that packages own, spread over every package, the
// rest paths no package owns), explained against its real package database and log. Three
// workloads, in alternating rounds, each timed from a fresh database (the file cache warm):
//   upgrade  the window covers the whole log, as after upgrades: owners, actions, and the MD5 of
//            the owned files no action explains;
//   quiet    a window with no action in it: every owned file's MD5 is checked;
//   owners   SnapShots without moments (version 0): owners alone.
// Prints each round and the medians.
//
//   quorin-package-bench [CHANGES] [ROUNDS]    (default 10000 and 5)
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "compare/PackageExplanation.h"
#include "platform/linux/DpkgPackageDatabase.h"

namespace {

std::vector<std::string> ownedFiles(std::size_t wanted) {
    std::vector<std::string> all;
    DIR* info = ::opendir("/var/lib/dpkg/info");
    if (!info) return all;
    while (const dirent* entry = ::readdir(info)) {
        const std::string name = entry->d_name;
        if (!name.ends_with(".list")) continue;
        std::ifstream list("/var/lib/dpkg/info/" + name);
        for (std::string line; std::getline(list, line);) {
            struct stat facts {};
            if (::lstat(line.c_str(), &facts) == 0 && S_ISREG(facts.st_mode)) all.push_back(line);
        }
    }
    ::closedir(info);
    std::vector<std::string> picked;
    const std::size_t step = std::max<std::size_t>(1, all.size() / std::max<std::size_t>(1, wanted));
    for (std::size_t i = 0; i < all.size() && picked.size() < wanted; i += step) picked.push_back(all[i]);
    return picked;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t changes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<std::string> paths = ownedFiles(changes * 9 / 10);
    for (std::size_t i = paths.size(); i < changes; ++i)
        paths.push_back("/home/bench/unowned/file" + std::to_string(i));
    std::vector<quorin::ChangedFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i) files.push_back({paths[i], i % 10 != 9 || paths[i][1] != 'h'});
    std::printf("%zu changes (%zu owned files)\n", files.size(), changes * 9 / 10);

    const std::int64_t now = std::time(nullptr);
    const struct {
        const char* name;
        quorin::PackageWindow window;
    } workloads[] = {{"upgrade", {0, now}}, {"quiet", {now - 1, now}}, {"owners", {}}};
    std::vector<double> times[3];
    for (int round = 0; round < rounds; ++round) {
        for (int w = 0; w < 3; ++w) {
            const auto started = std::chrono::steady_clock::now();
            quorin::DpkgPackageDatabase packages;
            auto told = quorin::ExplainChanges(packages, files, workloads[w].window);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (!told) {
                std::fprintf(stderr, "%s\n", told.message().c_str());
                return 1;
            }
            std::size_t owned = 0, explained = 0, outside = 0;
            for (const auto& e : *told) {
                owned += !e.package.empty();
                explained += e.explained;
                outside += e.why == "changed outside the package manager";
            }
            std::printf("round %d %-8s %.3f s  owned %zu explained %zu outside %zu\n", round + 1, workloads[w].name, s,
                        owned, explained, outside);
            times[w].push_back(s);
        }
    }
    for (int w = 0; w < 3; ++w) std::printf("median %-8s %.3f s\n", workloads[w].name, median(times[w]));
    return 0;
}
