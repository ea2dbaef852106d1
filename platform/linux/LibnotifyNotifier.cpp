#include "platform/linux/LibnotifyNotifier.h"

#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quorin {

namespace {

// GLib would start a bus of its own (dbus-launch) when it finds none; a scan from cron or a
// login without a desktop must not.
bool sessionBusThere() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool serverHasActions() {
    GList* caps = notify_get_server_caps();
    bool found = false;
    for (GList* c = caps; c != nullptr; c = c->next)
        if (std::string(static_cast<const char*>(c->data)) == "actions") found = true;
    g_list_free_full(caps, g_free);
    return found;
}

std::string takeMessage(GError* error) {
    std::string message = error != nullptr ? error->message : "no reason given";
    if (error != nullptr) g_error_free(error);
    return message;
}

struct Waiting {
    GMainLoop* loop = nullptr;
    int open = 0;  // notices with an action neither chosen nor closed
    const std::vector<std::string>* chosen = nullptr;
};

struct Shown {
    NotifyNotification* notification = nullptr;
    const DesktopNotice* notice = nullptr;
    Waiting* waiting = nullptr;
    bool withAction = false;
    bool settled = false;

    void settle() {
        if (settled) return;
        settled = true;
        if (--waiting->open == 0) g_main_loop_quit(waiting->loop);
    }
};

void onAction(NotifyNotification*, char*, gpointer data) {
    auto* shown = static_cast<Shown*>(data);
    if (shown->waiting->chosen == nullptr) shown->waiting->chosen = &shown->notice->actionCommand;
    shown->settle();
}

void onClosed(NotifyNotification*, gpointer data) { static_cast<Shown*>(data)->settle(); }

struct Deadline {
    GMainLoop* loop;
    gint64 end;  // monotonic microseconds
    const std::function<bool()>* stop;
    bool passed = false;
};

gboolean onTick(gpointer data) {
    auto* deadline = static_cast<Deadline*>(data);
    if (g_get_monotonic_time() >= deadline->end || (*deadline->stop && (*deadline->stop)())) {
        deadline->passed = true;
        g_main_loop_quit(deadline->loop);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

// Started in a unit of its own when this runs inside a systemd unit: the scan's service ends (and
// takes every process it started with it) moments after, and its lowered priority is not the
// window's. Without systemd-run, or when it fails, started directly.
Status launch(const std::vector<std::string>& command) {
    const auto spawn = [](const std::vector<std::string>& args, bool wait) {
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        GError* error = nullptr;
        const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL);
        if (wait) {
            gint exitStatus = 0;
            const bool ran = g_spawn_sync(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr,
                                          &exitStatus, &error) &&
                             g_spawn_check_wait_status(exitStatus, nullptr);
            if (error != nullptr) g_error_free(error);
            return ran ? std::string() : std::string("failed");
        }
        if (g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &error))
            return std::string();
        return takeMessage(error);
    };
    const char* unit = std::getenv("INVOCATION_ID");
    if (unit != nullptr && *unit != '\0') {
        std::vector<std::string> wrapped{"systemd-run", "--user", "--collect", "--quiet", "--"};
        wrapped.insert(wrapped.end(), command.begin(), command.end());
        if (spawn(wrapped, true).empty()) return Status::Ok();
    }
    const std::string failed = spawn(command, false);
    if (failed.empty()) return Status::Ok();
    return Status::Fail(StatusCode::Failed, command.front() + " could not be started: " + failed);
}

}  // namespace

Status LibnotifyNotifier::Notify(const std::vector<DesktopNotice>& notices, std::chrono::milliseconds wait,
                                 const std::function<bool()>& stop) {
    if (notices.empty()) return Status::Ok();
    if (!sessionBusThere()) return Status::Fail(StatusCode::NotFound, "There is no desktop session");
    // The failure is returned, for the caller to tell once; libnotify's own warnings would say it twice.
    g_log_set_handler(
        "libnotify", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    if (!notify_is_initted() && !notify_init("Quorin"))
        return Status::Fail(StatusCode::Failed, "The desktop notification could not be sent");

    const std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop(g_main_loop_new(nullptr, FALSE),
                                                                        &g_main_loop_unref);
    Waiting waiting{loop.get()};
    // Taken back unless settled, and cut off from this call's state before it goes.
    const auto release = [](Shown* s) {
        if (s->withAction && !s->settled) notify_notification_close(s->notification, nullptr);
        g_signal_handlers_disconnect_by_data(s->notification, s);
        notify_notification_clear_actions(s->notification);
        g_object_unref(s->notification);
        delete s;
    };
    std::vector<std::unique_ptr<Shown, decltype(release)>> shown;

    bool actions = false;
    for (const DesktopNotice& notice : notices)
        actions = actions || (!notice.actionLabel.empty() && !notice.actionCommand.empty());
    // A server that shows no buttons never answers: nothing to wait for.
    if (actions) actions = serverHasActions();

    for (const DesktopNotice& notice : notices) {
        auto* s =
            new Shown{notify_notification_new(notice.summary.c_str(), notice.body.c_str(), "example.korvela.Quorin"),
                      &notice, &waiting};
        shown.emplace_back(s, release);
        if (actions && !notice.actionLabel.empty() && !notice.actionCommand.empty()) {
            // "default" is a click on the notice itself.
            notify_notification_add_action(s->notification, "default", notice.actionLabel.c_str(), onAction, s,
                                           nullptr);
            notify_notification_add_action(s->notification, "show", notice.actionLabel.c_str(), onAction, s, nullptr);
            g_signal_connect(s->notification, "closed", G_CALLBACK(onClosed), s);
        }
        GError* error = nullptr;
        if (!notify_notification_show(s->notification, &error)) {
            s->settled = true;
            return Status::Fail(StatusCode::Failed,
                                "The desktop notification could not be shown: " + takeMessage(error));
        }
        if (actions && !notice.actionLabel.empty() && !notice.actionCommand.empty()) {
            s->withAction = true;
            ++waiting.open;
        }
    }
    if (waiting.open == 0) return Status::Ok();

    Deadline deadline{loop.get(), g_get_monotonic_time() + std::chrono::microseconds(wait).count(), &stop};
    const guint tick = g_timeout_add(200, onTick, &deadline);
    g_main_loop_run(loop.get());
    if (!deadline.passed) g_source_remove(tick);
    const std::vector<std::string>* chosen = waiting.chosen;
    shown.clear();
    return chosen != nullptr ? launch(*chosen) : Status::Ok();
}

}  // namespace quorin
