// quorin-cli: the SnapShot engine from a shell, over the same functions as the window.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <iostream>
#include <memory>

#include "cli/App.h"
#include "platform/linux/OutputBuffer.h"

namespace {

// std::cout writes through `buffer` while this lives, and is given its own back before the buffer
// goes: the streams are flushed once more after main returns.
class CoutThrough {
public:
    explicit CoutThrough(std::streambuf& buffer) : previous_(std::cout.rdbuf(&buffer)) {}
    ~CoutThrough() { std::cout.rdbuf(previous_); }
    CoutThrough(const CoutThrough&) = delete;
    CoutThrough& operator=(const CoutThrough&) = delete;

private:
    std::streambuf* previous_;
};

int run(int argc, char** argv) {
    quorin::cli::CliEnvironment env;
    const std::unique_ptr<CLI::App> made = quorin::cli::MakeApp(env);
    CLI::App& app = *made;

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : quorin::cli::ExitStatus(quorin::StatusCode::BadRequest);
    }
    return env.exitCode;
}

// Standard output that could not all be written fails the run, told here once whichever command
// printed it. A reader that went away (a pipe into head) is nothing to tell, but no success either.
int finishOutput(quorin::OutputBuffer& output, int code) {
    const quorin::Status written = output.Close();
    if (written) return code;
    if (output.error() == EPIPE) return code == 0 || code == 1 ? 128 + SIGPIPE : code;
    quorin::cli::Complain(written.message());
    return code == 0 ? quorin::cli::ExitStatus(quorin::StatusCode::Failed) : code;
}

}  // namespace

int main(int argc, char** argv) {
    // The stored file times take their separators from the user's LC_TIME, as in the window.
    std::setlocale(LC_TIME, "");
    quorin::OutputBuffer output(STDOUT_FILENO);
    int code = 0;
    {
        const CoutThrough through(output);
        code = run(argc, argv);
    }
    return finishOutput(output, code);
}
