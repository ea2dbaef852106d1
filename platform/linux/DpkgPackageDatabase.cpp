/*
 * Answers package questions from dpkg's own files: which package lists a path, the checksum
 * recorded for an owned file, the checksum a file has now, the install, upgrade, remove and purge
 * actions logged in a time window, and the files a former version held in apt's cached archive.
 * Paths are compared after RealOf resolves their folder through links and caches it in folders_,
 * so "/bin/x" and "/usr/bin/x" can meet. Owners records each package's list stem in stems_, which
 * RecordedMd5 uses to name the md5sums file; without an earlier Owners call it falls back to the
 * bare package name. Conffile checksums come from dpkg-query and archive contents from dpkg-deb,
 * both run through outputOf.
 */
#include "platform/linux/DpkgPackageDatabase.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "platform/DateTimeText.h"
#include "platform/LocalZone.h"
#include "platform/TimeZone.h"
#include "platform/linux/UniqueFd.h"

// Handed to posix_spawnp so the child runs with this process's environment.
extern char** environ;

namespace quorin {

namespace {

// Reads a whole small file into `out`; false when it can't be read.
bool readWhole(const std::string& path, std::string& out) {
    // Callers reuse one buffer across files, so each call starts from empty.
    out.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return false;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than treated as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Calls `line` for each line of `text`, without its LF.
template <class Visit>
void forEachLine(std::string_view text, Visit&& line) {
    // A trailing LF yields no empty last line, while "a\n\nb" yields "a", "", "b".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        line(text.substr(0, end));
        // The last line without an LF was already passed whole, since substr with npos takes the
        // rest.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// "libc6:amd64" becomes "libc6"; a name without ':' is returned unchanged because find gives npos.
std::string_view withoutArch(std::string_view name) { return name.substr(0, name.find(':')); }

// Strips trailing slashes but keeps a lone root: "/usr/lib//" becomes "/usr/lib", "/" stays "/".
std::string_view withoutSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// With no '/', rfind's npos plus one wraps to 0 and the whole path is returned; "/usr/bin/x" gives
// "x".
std::string_view baseName(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// Deleter that lets unique_ptr free an OpenSSL digest context.
struct ContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Lowercase, two digits per byte, high half first: the byte 0x3c gives "3c".
std::string hex(const unsigned char* bytes, unsigned size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// Standard output of a program run from an argument vector, never a shell; its errors go nowhere.
std::optional<std::string> outputOf(const std::vector<std::string>& args) {
    // Both ends are close-on-exec; only the copy that dup2 puts on the child's stdout survives the
    // exec.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // exec takes char* const[]; the strings are only read, and args outlives the spawn.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp searches PATH for argv[0], so "dpkg-query" needs no full path.
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or read never sees end of file and the
    // loop blocks after the child exits.
    writeEnd.reset();
    if (spawned != 0) return std::nullopt;
    std::string out;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read error ends the output with what was read so far.
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    // Reaps the child; its exit status is not looked at, so a failing program's partial or empty
    // output is returned as it is.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return out;
}

// "2026-12-14 00:50:01" in the machine's zone.
std::optional<std::int64_t> logMoment(std::string_view date, std::string_view time,
                                      const std::optional<TimeZone>& zone) {
    // Only the exact shape "YYYY-MM-DD" (10 characters) and "HH:MM:SS" (8) is accepted.
    if (date.size() != 10 || time.size() != 8 || date[4] != '-' || date[7] != '-' || time[2] != ':' || time[5] != ':')
        return std::nullopt;
    // The whole field must parse: from_chars stopping early makes "0a" fail.
    const auto number = [](std::string_view digits, int& out) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return error == std::errc() && end == digits.data() + digits.size();
    };
    DateTime local;
    if (!number(date.substr(0, 4), local.year) || !number(date.substr(5, 2), local.month) ||
        !number(date.substr(8, 2), local.day) || !number(time.substr(0, 2), local.hour) ||
        !number(time.substr(3, 2), local.minute) || !number(time.substr(6, 2), local.second))
        return std::nullopt;
    const std::optional<DateTime> dt = local;
    // The fields read as a UTC moment, which is the result as it stands when no zone could be
    // loaded.
    const std::int64_t asUtc = SecondsOfDateTime(*dt);
    if (!zone) return asUtc;
    const LocalInstants instants = zone->Instants(*dt);
    // In the gap of a clock change forward the offset before it holds; the repeated hour is read
    // as its first pass.
    if (instants.count == 0) return asUtc - zone->OffsetAt(asUtc);
    return instants.at[0];
}

}  // namespace

DpkgPackageDatabase::DpkgPackageDatabase(std::filesystem::path adminFolder, std::filesystem::path log,
                                         std::filesystem::path archives)
    : admin_(std::move(adminFolder)), log_(std::move(log)), archives_(std::move(archives)) {}

namespace {

// An empty variable counts as unset and the default is used.
std::filesystem::path fromEnvironment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path(otherwise);
}

}  // namespace

std::filesystem::path DpkgPackageDatabase::AdminFolderInUse() {
    return fromEnvironment("QUORIN_DPKG_ADMINDIR", kAdminFolder);
}

std::filesystem::path DpkgPackageDatabase::LogInUse() { return fromEnvironment("QUORIN_DPKG_LOG", kLog); }

std::filesystem::path DpkgPackageDatabase::ArchivesInUse() { return fromEnvironment("QUORIN_APT_ARCHIVES", kArchives); }

// The error_code overload makes a missing or unreadable folder give false instead of throwing.
bool DpkgPackageDatabase::Present(const std::filesystem::path& adminFolder) {
    std::error_code ec;
    return std::filesystem::is_directory(adminFolder / "info", ec);
}

// Only the folder is resolved, not the last component, so a path that is itself a link keeps its
// own name; each folder's answer is cached in folders_ for the object's life.
std::string DpkgPackageDatabase::RealOf(std::string_view path) {
    path = withoutSlash(path);
    const std::size_t slash = path.rfind('/');
    // A name with no folder, or directly under the root such as "/etc", is returned as given after
    // trailing slashes are dropped.
    if (slash == std::string_view::npos || slash == 0) return std::string(path);
    const std::string folder(path.substr(0, slash));
    auto found = folders_.find(folder);
    if (found == folders_.end()) {
        char resolved[PATH_MAX];
        // When realpath fails, as for a folder that no longer exists, the folder is kept as
        // written.
        std::string real = ::realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
        found = folders_.emplace(folder, std::move(real)).first;
    }
    std::string out = found->second;
    // Avoids "//x" when the folder resolves to the root.
    if (out != "/") out += '/';
    out.append(path.substr(slash + 1));
    return out;
}

// Only the lines whose file name is one of the changed files' are resolved: nearly every line of
// nearly every list is passed over with one lookup.
Result<std::vector<std::string>> DpkgPackageDatabase::Owners(std::span<const std::string_view> paths) {
    // One entry per path, left empty for an empty path or one no list claims.
    std::vector<std::string> owners(paths.size());
    // Real path to the first position that asked for it; emplace keeps that first position when a
    // later path resolves the same.
    std::unordered_map<std::string, std::size_t> wanted;
    // Base names let each list line be rejected with one set lookup before any RealOf call.
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        std::string real = RealOf(paths[i]);
        names.emplace(baseName(real));
        wanted.emplace(std::move(real), i);
    }
    // With no usable path, every answer is empty and the admin folder isn't touched.
    if (wanted.empty()) return owners;
    const std::string info = (admin_ / "info").string();
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(info.c_str()), ::closedir);
    if (!folder) {
        // errno is saved before building the message, which could change it.
        const int error = errno;
        return Status::Fail(CodeOfErrno(error),
                            "Can't read the package lists in " + info + ": " + std::strerror(error));
    }
    std::vector<std::string> lists;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        // The length check skips a bare ".list"; the stem is the name without it, such as
        // "libc6:amd64".
        if (name.size() > 5 && name.ends_with(".list")) lists.emplace_back(name.substr(0, name.size() - 5));
    }
    std::sort(lists.begin(), lists.end());  // the same owner on every run when two claim a path
    std::string text;
    std::size_t left = wanted.size();
    for (const std::string& stem : lists) {
        std::string list = info;
        list.append("/").append(stem).append(".list");
        // An unreadable list is passed over, not a failure.
        if (!readWhole(list, text)) continue;
        const std::string package(withoutArch(stem));
        // Remembers "libc6" -> "libc6:amd64" for RecordedMd5; with lists for two architectures,
        // emplace keeps the first in sorted order.
        stems_.emplace(package, stem);
        forEachLine(text, [&](std::string_view line) {
            line = withoutSlash(line);
            // Only absolute lines whose base name is among those asked go on to the costlier
            // RealOf.
            if (line.empty() || line[0] != '/' || !names.contains(std::string(baseName(line)))) return;
            const auto found = wanted.find(RealOf(line));
            // The first list, in sorted order, to claim a path keeps it.
            if (found == wanted.end() || !owners[found->second].empty()) return;
            owners[found->second] = package;
            --left;
        });
        // Once every distinct real path has an owner the remaining lists are not read.
        if (left == 0) break;
    }
    // Paths given twice (the same real file) share one owner.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (owners[i].empty() && !paths[i].empty()) {
            // With "/bin/ls" and "/usr/bin/ls" both resolving to "/usr/bin/ls", the second copies
            // the first's owner.
            const auto found = wanted.find(RealOf(paths[i]));
            if (found != wanted.end()) owners[i] = owners[found->second];
        }
    return owners;
}

Result<std::vector<std::optional<std::string>>> DpkgPackageDatabase::RecordedMd5(std::span<const OwnedFile> files) {
    // One checksum per file, left empty when neither md5sums nor dpkg-query gives one.
    std::vector<std::optional<std::string>> sums(files.size());
    // package -> real path -> positions asking for it
    std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::size_t>>> asked;
    // Positions asking for the same package and real path share one entry, filled together.
    for (std::size_t i = 0; i < files.size(); ++i)
        asked[std::string(files[i].package)][RealOf(files[i].path)].push_back(i);
    const std::string info = (admin_ / "info").string();
    std::string text;
    std::vector<std::string> conffileQuery;
    for (auto& entry : asked) {
        const std::string& package = entry.first;
        auto& paths = entry.second;
        const auto stem = stems_.find(package);
        // The stem Owners recorded, or the package name itself when Owners never saw it.
        const std::string name = stem == stems_.end() ? package : stem->second;
        std::size_t left = paths.size();
        std::string md5sums = info;
        md5sums.append("/").append(name).append(".md5sums");
        // A missing md5sums file leaves all its paths for the conffile query below.
        if (readWhole(md5sums, text))
            forEachLine(text, [&](std::string_view line) {
                // "<32 hex digits>  usr/bin/x"
                if (left == 0 || line.size() < 35 || line[32] != ' ') return;
                // After the 32 digits and the space at index 32, any further spaces are skipped;
                // the length check keeps at least one character beyond them.
                std::string_view path = line.substr(33);
                while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
                // md5sums lists paths without a leading '/', so one is added before resolving.
                const auto found = paths.find(RealOf("/" + std::string(path)));
                // A path listed twice keeps the checksum of its first line.
                if (found == paths.end() || sums[found->second.front()]) return;
                for (std::size_t i : found->second) sums[i] = std::string(line.substr(0, 32));
                --left;
            });
        // A package with any path still unanswered is named in the dpkg-query run.
        if (left > 0) conffileQuery.push_back(name);
    }
    if (conffileQuery.empty()) return sums;
    // Conffiles are not in md5sums; dpkg keeps theirs in its status, which dpkg-query reads.
    std::vector<std::string> args = {"dpkg-query", "--admindir=" + admin_.string(), "-W", "-f=${Conffiles}\n"};
    args.insert(args.end(), conffileQuery.begin(), conffileQuery.end());
    const std::optional<std::string> out = outputOf(args);
    // When dpkg-query can't be started the unanswered files stay empty rather than failing the
    // call.
    if (!out) return sums;
    forEachLine(*out, [&](std::string_view line) {
        // " /etc/x <md5>" and perhaps a word after it, such as "obsolete"
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        const std::size_t space = line.find(' ');
        // At least 32 characters must follow the space after the path to hold the checksum.
        if (space == std::string_view::npos || line.size() < space + 33) return;
        const std::string_view md5 = line.substr(space + 1, 32);
        const std::string real = RealOf(line.substr(0, space));
        // dpkg-query's output is not split by package here, so a conffile line fills every asked
        // position with that real path, leaving positions already answered.
        for (auto& [package, paths] : asked) {
            const auto found = paths.find(real);
            if (found == paths.end()) continue;
            for (std::size_t i : found->second)
                if (!sums[i]) sums[i] = std::string(md5);
        }
    });
    return sums;
}

std::optional<std::string> DpkgPackageDatabase::CurrentMd5(std::string_view path) {
    // Never a FIFO or a device, never through a link.
    UniqueFd fd(::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat facts {};
    // O_NONBLOCK keeps opening a FIFO from waiting for a writer; fstat then turns away anything
    // not a regular file.
    if (!fd || ::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
    // A 1 MiB buffer on the heap, not the stack.
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.get(), 1 << 20);
        if (n < 0 && errno == EINTR) continue;
        // A read error gives no checksum rather than one of a partial file.
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.get(), static_cast<std::size_t>(n)) != 1) return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1) return std::nullopt;
    // MD5's 16 bytes become 32 lowercase hex digits, the form md5sums and dpkg-query use.
    return hex(digest, size);
}

// The log and its rotations, dpkg.log.1 and dpkg.log.2.gz on: each read oldest first, and one
// written last before `from` holds nothing after it.
Result<std::vector<PackageAction>> DpkgPackageDatabase::Actions(std::int64_t from, std::int64_t to) {
    // A comparison asks for its one window batch after batch: the logs are read once.
    if (actionsFor_ && *actionsFor_ == std::pair(from, to)) return actions_;
    // Rotations run from dpkg.log.1 upward, newest first; at each number the plain file is tried
    // before its ".gz".
    std::vector<std::string> logs;
    for (int n = 1;; ++n) {
        const std::string plain = log_.string() + "." + std::to_string(n);
        struct stat facts {};
        if (::stat(plain.c_str(), &facts) == 0) {
            // A rotation last written before `from` holds nothing in the window, nor does any
            // older one, so the search stops: with dpkg.log.2.gz written before `from`, dpkg.log.3
            // is never looked at.
            if (facts.st_mtime < from) break;
            logs.push_back(plain);
        } else if (::stat((plain + ".gz").c_str(), &facts) == 0) {
            if (facts.st_mtime < from) break;
            logs.push_back(plain + ".gz");
        } else {
            break;
        }
    }
    // Oldest first, and the current log last, so entries come in the order they were written.
    std::reverse(logs.begin(), logs.end());
    // The current log is always included; when it is missing gzopen fails and it is skipped.
    logs.push_back(log_.string());

    // Loaded on each uncached call; with no zone the log times are read as UTC.
    const std::optional<TimeZone> zone = TimeZone::Load(LocalZoneName());
    std::vector<PackageAction> actions;
    std::string text;
    for (const std::string& log : logs) {
        // gzread reads a file that is not compressed as it is.
        gzFile file = ::gzopen(log.c_str(), "rb");
        if (!file) continue;
        text.clear();
        char buffer[1 << 16];
        int n = 0;
        while ((n = ::gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        ::gzclose(file);
        forEachLine(text, [&](std::string_view line) {
            // "2026-12-14 00:50:01 upgrade sl:amd64 5.02-1 5.02-2"
            std::string_view words[6];
            std::size_t count = 0;
            // Splits on single spaces into at most six words; anything after the sixth is left
            // unread, and a double space yields an empty word.
            while (count < 6 && !line.empty()) {
                const std::size_t end = line.find(' ');
                words[count++] = line.substr(0, end);
                line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
            }
            // A line with fewer than six words is not an action.
            if (count < 6) return;
            PackageAction action;
            // Only these four kinds are kept; other six-word lines, such as "status" or
            // "configure", are dropped.
            if (words[2] == "install")
                action.kind = PackageAction::Install;
            else if (words[2] == "upgrade")
                action.kind = PackageAction::Upgrade;
            else if (words[2] == "remove")
                action.kind = PackageAction::Remove;
            else if (words[2] == "purge")
                action.kind = PackageAction::Purge;
            else
                return;
            const auto moment = logMoment(words[0], words[1], zone);
            // The window includes both of its ends.
            if (!moment || *moment < from || *moment > to) return;
            action.name = withoutArch(words[3]);
            action.oldVersion = words[4] == "<none>" ? std::string_view() : words[4];
            action.newVersion = words[5] == "<none>" ? std::string_view() : words[5];
            action.utc = *moment;
            actions.push_back(std::move(action));
        });
    }
    // Stable, so actions in the same second keep their order in the logs.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const PackageAction& a, const PackageAction& b) { return a.utc < b.utc; });
    // Only the latest window is cached; asking for another replaces it.
    actionsFor_ = std::pair(from, to);
    actions_ = actions;
    return actions;
}

std::vector<std::string> DpkgPackageDatabase::Records() const {
    std::string admin = admin_.string();
    // A trailing '/' marks the admin folder as a folder, like the fixed entries, while the log
    // stays a single file.
    if (!admin.ends_with('/')) admin += '/';
    // With apt's and dpkg's own, the caches an install's triggers and helpers rewrite: man-db's
    // index, debconf's answers, ucf's checksums.
    return {admin,         "/var/lib/apt/",   "/var/cache/apt/",     "/var/log/apt/",
            log_.string(), "/var/cache/man/", "/var/cache/debconf/", "/var/lib/ucf/"};
}

// apt names its copy NAME_VERSION_ARCH.deb, with a ':' of the version written "%3a"; dpkg-deb lists
// what it holds as `tar -tv` does: "-rw-r--r-- root/root 1234 2026-01-01 10:00 ./usr/bin/x", a
// link with " -> TARGET" after it, a hard link with " link to NAME".
Result<std::vector<std::string>> DpkgPackageDatabase::FormerFiles(std::string_view package, std::string_view version) {
    // The archives folder is listed once for the object's life; an error stops the listing and
    // leaves what was read, possibly nothing.
    if (!archiveNames_) {
        archiveNames_.emplace();
        std::error_code error;
        for (std::filesystem::directory_iterator it(archives_, error), end; !error && it != end; it.increment(error))
            if (const std::string name = it->path().filename().string(); name.ends_with(".deb"))
                archiveNames_->push_back(name);
        // Sorted so lower_bound can find a package's archive.
        std::sort(archiveNames_->begin(), archiveNames_->end());
    }
    std::string prefix(package);
    prefix += '_';
    // Version "1:2.3" of "pkg" gives the prefix "pkg_1%3a2.3_".
    for (const char c : version) {
        if (c == ':')
            prefix += "%3a";
        else
            prefix += c;
    }
    // The closing '_' keeps "sl_5.02-1_" from matching "sl_5.02-10_amd64.deb".
    prefix += '_';
    // Any name that starts with the prefix sorts at or after it, so the first name not less than
    // it is the only candidate.
    const auto found = std::lower_bound(archiveNames_->begin(), archiveNames_->end(), prefix);
    // No kept archive is an empty list, not a failure.
    if (found == archiveNames_->end() || !found->starts_with(prefix)) return std::vector<std::string>();

    const std::optional<std::string> out = outputOf({"dpkg-deb", "--contents", (archives_ / *found).string()});
    std::vector<std::string> files;
    // When dpkg-deb can't be started the list is empty.
    if (!out) return files;
    forEachLine(*out, [&](std::string_view line) {
        // The first character of the permission field gives the entry's type: 'l' for a symbolic
        // link, 'h' for a hard link.
        const char type = line.empty() ? ' ' : line.front();
        // Past the five fields before the name.
        for (int field = 0; field < 5; ++field) {
            const std::size_t space = line.find(' ');
            // A line with fewer fields is not an entry and is skipped.
            if (space == std::string_view::npos) return;
            line = line.substr(space);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
        if (type == 'l') line = line.substr(0, line.find(" -> "));
        if (type == 'h') line = line.substr(0, line.find(" link to "));
        // "./usr/bin/x" becomes "/usr/bin/x".
        if (line.starts_with("./")) line.remove_prefix(1);
        line = withoutSlash(line);
        // The length check drops the archive's root "./", which has become "/"; folders are
        // resolved on this machine.
        if (line.size() > 1 && line.front() == '/') files.push_back(RealOf(line));
    });
    return files;
}

}  // namespace quorin
