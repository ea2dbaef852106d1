// quorin-cli comment LETTER SNAPSHOT TEXT: the comment the list shows beside a SnapShot, written as
// the window's Stats dialog writes it; an empty TEXT removes it.
#include "cli/Commands.h"
#include "cli/DriveSnapshots.h"
#include "cli/SnapshotNames.h"

namespace quorin::cli {

namespace {

struct CommentOptions {
    std::string letter, snapshot, text;
};

Status runComment(CliEnvironment& env, const CommentOptions& options) {
    Result<DriveSnapshots> drive = OpenDriveSnapshots(env, options.letter);
    if (!drive) return drive.status();
    // A comment is one line in its file: the rest of a text with line ends would be lost.
    if (options.text.find_first_of("\r\n") != std::string::npos)
        return Status::Fail(StatusCode::BadRequest, "A comment is one line; TEXT holds a line end");
    const auto list = drive->store.List(drive->letter);
    if (!list) return list.status();
    Result<std::string> name = ResolveSnapshotName(list.value(), options.snapshot, drive->letter);
    if (!name) return name.status();
    return drive->store.WriteComment(drive->letter, *name, options.text);
}

}  // namespace

void RegisterCommentCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("comment", "Set the comment of a SnapShot (an empty TEXT removes it)");
    auto options = std::make_shared<CommentOptions>();
    sub->add_option("LETTER", options->letter, "Drive letter, such as C")->required();
    sub->add_option("SNAPSHOT", options->snapshot, "The SnapShot: display name, latest, previous, or a position")
        ->required()
        ->check(SnapshotNumber());
    sub->add_option("TEXT", options->text, "The comment, one line")->required();
    sub->callback([&env, options] {
        const Status done = runComment(env, *options);
        if (!done) Complain(done.message());
        env.exitCode = ExitStatus(done);
    });
}

}  // namespace quorin::cli
