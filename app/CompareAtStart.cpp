/*
 * Turns a --compare request among the program's arguments into a comparison started in the main
 * window. ParseCompareAtStart only splits the words. StartCompareAtStart is called once the window
 * is loaded and uses resolve to check the letter, the drive and the SnapShot names against the
 * context. It then either shows the failure and returns its quorin-cli exit status, or posts the
 * comparison to the event loop.
 */
#include "app/CompareAtStart.h"

#include <QTimer>

#include "app/frmMain.h"
#include "cli/ExitStatus.h"
#include "cli/SnapshotNames.h"

namespace quorin {

namespace {

const QString kOption = QStringLiteral("--compare");

// "C" or "C:", either case.
std::optional<char> parseLetter(std::string_view text) {
    // "c:" and "C" both give 'C'; "CD" and "1" give nullopt.
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[1] != ':')) return std::nullopt;
    char c = text[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    return c;
}

struct Resolved {
    char letter;
    std::string first, second;
};

Result<Resolved> resolve(AppContext& ctx, const CompareAtStart& request) {
    const std::optional<char> letter = parseLetter(request.letter);
    if (!letter) return Status::Fail(StatusCode::BadRequest, "\"" + request.letter + "\" is not a drive letter");
    // A well-formed letter may still name a drive that the drive service doesn't know.
    if (!ctx.drives->GetDrive(std::string(1, *letter) + ":"))
        return Status::Fail(StatusCode::BadRequest, "Drive " + std::string(1, *letter) + ": is unknown");
    // The store exists only after PrepareDataFolder has succeeded.
    if (!ctx.snapshots) return Status::Fail(StatusCode::Failed, "The Data folder is not open");
    auto list = ctx.snapshots->List(*letter);
    if (!list) return list.status();
    // The given names, which may be empty, are resolved against that drive's listed SnapShots.
    auto names = cli::ResolveComparedPair(list.value(), request.first, request.second, *letter);
    if (!names) return names.status();
    return Resolved{*letter, names->first, names->second};
}

}  // namespace

Result<std::optional<CompareAtStart>> ParseCompareAtStart(const QStringList& arguments) {
    // Searching from index 1 skips the program's name.
    const qsizetype at = arguments.indexOf(kOption, 1);
    if (at < 0) return std::optional<CompareAtStart>();
    // The words after the option up to the next option are its drive and SnapShots; a SnapShot
    // named by a negative position ("-1") is a word too.
    QStringList words;
    // Example: "quorin --compare C previous latest --x" collects C, previous and latest, then
    // stops at --x.
    for (qsizetype i = at + 1; i < arguments.size() && !arguments[i].startsWith(QLatin1String("--")); ++i)
        words << arguments[i];
    // Either one word (the drive alone) or three (the drive and a pair); two words, or more than
    // three, are refused.
    if (words.size() != 1 && words.size() != 3)
        return Status::Fail(StatusCode::BadRequest,
                            "--compare wants a drive and two of its SnapShots, such as: --compare C previous latest");
    CompareAtStart request{words[0].toStdString(), {}, {}};
    if (words.size() == 3) {
        request.first = words[1].toStdString();
        request.second = words[2].toStdString();
    }
    return std::optional<CompareAtStart>(std::move(request));
}

std::optional<int> StartCompareAtStart(frmMain& window, const CompareAtStart& request) {
    AppContext& ctx = window.context();
    Result<Resolved> resolved = resolve(ctx, request);
    if (!resolved) {
        ctx.messages->Show(QString::fromStdString(resolved.message()), MessageIcon::Error);
        return cli::ExitStatus(resolved.status());
    }
    // A zero delay runs the comparison once the event loop starts. With the window as context
    // object, the call is dropped if the window is gone, and r holds its own copy of the resolved
    // names.
    QTimer::singleShot(0, &window, [&window, r = *resolved] {
        window.SelectDriveTab(r.letter);
        window.RunCompare(r.first, r.second, r.letter);
    });
    return std::nullopt;
}

}  // namespace quorin
