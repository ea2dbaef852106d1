// The desktop notifier without a desktop: no session bus at all, and a session bus of the test's
// own that no notification server is on. Either way the call ends at once with a failure to tell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/linux/LibnotifyNotifier.h"
#include "tests/ScopedEnv.h"
#include "tests/TempDir.h"

namespace {

using quorin::DesktopNotice;
using quorin::StatusCode;

const std::vector<DesktopNotice> kNotices{
    {"Quorin: 1 change on D (/tmp)", "D: 1 new", "Show report", {"quorin", "--compare", "D", "a", "b"}}};

// A session bus that only this test uses: nothing can be started on it.
class PrivateBus {
public:
    explicit PrivateBus(const quorin::test::TempDir& dir) {
        const auto config =
            dir.write("bus.conf", "<busconfig><type>session</type><listen>unix:path=" + (dir / "bus").string() +
                                      "</listen><auth>EXTERNAL</auth>"
                                      "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                      "<allow receive_sender=\"*\"/><allow own=\"*\"/>"
                                      "</policy></busconfig>");
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int none = ::open("/dev/null", O_WRONLY);
            ::dup2(none, 2);
            const std::string configArg = "--config-file=" + config.string();
            const std::string printArg = "--print-address=" + std::to_string(fds[1]);
            ::execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--nofork", printArg.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
            address_.append(buffer, static_cast<std::size_t>(n));
            if (address_.find('\n') != std::string::npos) break;
        }
        ::close(fds[0]);
        if (const auto end = address_.find('\n'); end != std::string::npos) address_.resize(end);
    }
    ~PrivateBus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

TEST(LibnotifyNotifier, NoSessionBusIsNoDesktop) {
    const quorin::test::TempDir runtime;
    const quorin::test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "");
    const quorin::test::ScopedEnv dir("XDG_RUNTIME_DIR", runtime.path().string());
    const quorin::Status told =
        quorin::LibnotifyNotifier().Notify(kNotices, std::chrono::seconds(60), [] { return false; });
    EXPECT_EQ(told.code(), StatusCode::NotFound) << told.message();
}

TEST(LibnotifyNotifier, BusWithoutNotificationServerFailsAtOnce) {
    const quorin::test::TempDir dir;
    const PrivateBus bus(dir);
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
    const quorin::test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // A wait this long would show as the test's timeout: the failure must come before any wait. It
    // is the caller's to tell, once: the notifier itself writes nothing.
    testing::internal::CaptureStderr();
    const quorin::Status told =
        quorin::LibnotifyNotifier().Notify(kNotices, std::chrono::hours(1), [] { return false; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(told);
    EXPECT_NE(told.code(), StatusCode::NotFound);
    EXPECT_NE(told.message().find("could not be shown"), std::string::npos) << told.message();
}

}  // namespace
