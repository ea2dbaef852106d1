#include "platform/linux/LibnotifyNotifier.h"

#include <dlfcn.h>
#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quorin {

namespace {

// libnotify, and GLib under it, are loaded when a notice is first shown: linked, they cost every
// start of the command-line tool some ten milliseconds, and nearly every run shows no notice.
#define QUORIN_NOTIFY_CALLS(X)           \
    X(notify_init)                       \
    X(notify_is_initted)                 \
    X(notify_get_server_caps)            \
    X(notify_notification_new)           \
    X(notify_notification_add_action)    \
    X(notify_notification_show)          \
    X(notify_notification_close)         \
    X(notify_notification_clear_actions) \
    X(g_list_free_full)                  \
    X(g_free)                            \
    X(g_error_free)                      \
    X(g_main_loop_new)                   \
    X(g_main_loop_unref)                 \
    X(g_main_loop_quit)                  \
    X(g_main_loop_run)                   \
    X(g_get_monotonic_time)              \
    X(g_timeout_add)                     \
    X(g_source_remove)                   \
    X(g_log_set_handler)                 \
    X(g_spawn_sync)                      \
    X(g_spawn_async)                     \
    X(g_spawn_check_wait_status)         \
    X(g_object_unref)                    \
    X(g_signal_connect_data)             \
    X(g_signal_handlers_disconnect_matched)

struct NotifyLibrary {
// A member is named as the call it holds, which no parentheses can enclose.
#define QUORIN_NOTIFY_MEMBER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
    QUORIN_NOTIFY_CALLS(QUORIN_NOTIFY_MEMBER)
#undef QUORIN_NOTIFY_MEMBER
};

// Null when libnotify is not installed. Loaded once and kept: GLib can't be unloaded.
const NotifyLibrary* notifyLibrary() {
    static const std::unique_ptr<NotifyLibrary> loaded = []() -> std::unique_ptr<NotifyLibrary> {
        void* handle = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        auto found = std::make_unique<NotifyLibrary>();
        bool all = true;
#define QUORIN_NOTIFY_FIND(name)                                               \
    found->name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
    all = all && found->name != nullptr;
        QUORIN_NOTIFY_CALLS(QUORIN_NOTIFY_FIND)
#undef QUORIN_NOTIFY_FIND
        if (!all) return nullptr;
        return found;
    }();
    return loaded.get();
}

// Only once Notify found the library.
const NotifyLibrary& api() { return *notifyLibrary(); }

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
    GList* caps = api().notify_get_server_caps();
    bool found = false;
    for (GList* c = caps; c != nullptr; c = c->next)
        if (std::string(static_cast<const char*>(c->data)) == "actions") found = true;
    api().g_list_free_full(caps, api().g_free);
    return found;
}

std::string takeMessage(GError* error) {
    std::string message = error != nullptr ? error->message : "no reason given";
    if (error != nullptr) api().g_error_free(error);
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
        if (--waiting->open == 0) api().g_main_loop_quit(waiting->loop);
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
    if (api().g_get_monotonic_time() >= deadline->end || (*deadline->stop && (*deadline->stop)())) {
        deadline->passed = true;
        api().g_main_loop_quit(deadline->loop);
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
            const bool ran = api().g_spawn_sync(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr,
                                                nullptr, &exitStatus, &error) &&
                             api().g_spawn_check_wait_status(exitStatus, nullptr);
            if (error != nullptr) api().g_error_free(error);
            return ran ? std::string() : std::string("failed");
        }
        if (api().g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &error))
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
    if (notifyLibrary() == nullptr) return Status::Fail(StatusCode::NotFound, "libnotify is not installed");
    // The failure is returned, for the caller to tell once; libnotify's own warnings would say it twice.
    api().g_log_set_handler(
        "libnotify", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    if (!api().notify_is_initted() && !api().notify_init("Quorin"))
        return Status::Fail(StatusCode::Failed, "The desktop notification could not be sent");

    const std::unique_ptr<GMainLoop, decltype(NotifyLibrary::g_main_loop_unref)> loop(
        api().g_main_loop_new(nullptr, FALSE), api().g_main_loop_unref);
    Waiting waiting{loop.get()};
    // Taken back unless settled, and cut off from this call's state before it goes.
    const auto release = [](Shown* s) {
        if (s->withAction && !s->settled) api().notify_notification_close(s->notification, nullptr);
        api().g_signal_handlers_disconnect_matched(s->notification, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, s);
        api().notify_notification_clear_actions(s->notification);
        api().g_object_unref(s->notification);
        delete s;
    };
    std::vector<std::unique_ptr<Shown, decltype(release)>> shown;

    bool actions = false;
    for (const DesktopNotice& notice : notices)
        actions = actions || (!notice.actionLabel.empty() && !notice.actionCommand.empty());
    // A server that shows no buttons never answers: nothing to wait for.
    if (actions) actions = serverHasActions();

    for (const DesktopNotice& notice : notices) {
        auto* s = new Shown{
            api().notify_notification_new(notice.summary.c_str(), notice.body.c_str(), "example.korvela.Quorin"),
            &notice, &waiting};
        shown.emplace_back(s, release);
        if (actions && !notice.actionLabel.empty() && !notice.actionCommand.empty()) {
            // "default" is a click on the notice itself.
            api().notify_notification_add_action(s->notification, "default", notice.actionLabel.c_str(), onAction, s,
                                                 nullptr);
            api().notify_notification_add_action(s->notification, "show", notice.actionLabel.c_str(), onAction, s,
                                                 nullptr);
            api().g_signal_connect_data(s->notification, "closed", G_CALLBACK(onClosed), s, nullptr, GConnectFlags{});
        }
        GError* error = nullptr;
        if (!api().notify_notification_show(s->notification, &error)) {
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

    Deadline deadline{loop.get(), api().g_get_monotonic_time() + std::chrono::microseconds(wait).count(), &stop};
    const guint tick = api().g_timeout_add(200, onTick, &deadline);
    api().g_main_loop_run(loop.get());
    if (!deadline.passed) api().g_source_remove(tick);
    const std::vector<std::string>* chosen = waiting.chosen;
    shown.clear();
    return chosen != nullptr ? launch(*chosen) : Status::Ok();
}

}  // namespace quorin
