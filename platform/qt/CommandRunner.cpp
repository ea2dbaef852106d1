/*
 * Runs a program through QProcess with each argument passed as it is, standard input tied to the
 * null device, and waits up to thirty seconds for it to end. A program that can't be started gives
 * NotFound. One still running at the deadline is killed, waited on, and gives Failed. Otherwise
 * the outcome holds its exit code and both of its output streams.
 */
#include "platform/qt/CommandRunner.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace quorin {

namespace {

class QtCommandRunner : public CommandRunner {
public:
    Result<CommandOutcome> Run(const std::vector<std::string>& arguments) override {
        if (arguments.empty()) return Status::Fail(StatusCode::BadRequest, "no program to run");
        QStringList rest;
        for (std::size_t i = 1; i < arguments.size(); ++i) rest << QString::fromStdString(arguments[i]);
        const QString program = QString::fromStdString(arguments[0]);
        QProcess process;
        process.setProgram(program);
        process.setArguments(rest);
        // Standard input is the null device, so a program that reads input gets end of file at
        // once rather than waiting.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted())
            return Status::Fail(StatusCode::NotFound,
                                arguments[0] + " could not be started: " + process.errorString().toStdString());
        // A command such as systemctl asks its manager and answers in a moment; one that hangs must
        // not hold the window for ever.
        if (!process.waitForFinished(kWaitMs)) {
            process.kill();
            // After the kill, waiting again lets the process end before QProcess is destroyed.
            process.waitForFinished();
            return Status::Fail(StatusCode::Failed,
                                arguments[0] + " did not finish within " + std::to_string(kWaitMs / 1000) + " seconds");
        }
        CommandOutcome outcome;
        outcome.exitStatus = process.exitStatus() == QProcess::CrashExit ? 128 + 9 : process.exitCode();
        outcome.output = process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
        return outcome;
    }

private:
    static constexpr int kWaitMs = 30000;
};

}  // namespace

std::unique_ptr<CommandRunner> MakeCommandRunner() { return std::make_unique<QtCommandRunner>(); }

}  // namespace quorin
