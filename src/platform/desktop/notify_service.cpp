/*
 * Sends a reminder to the desktop's notification service over the session bus and reports how that
 * went. show() starts notify() on its own thread and keeps the future; frame() collects the
 * finished ones and logs their text. The worker gets copies of its strings and hands back only a
 * string, so the log and the list of futures are touched by the callers of show() and frame()
 * alone.
 */
#include "notify_service.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace sw {

namespace {

// Whether a session bus can be reached without starting one: libdbus would otherwise
// launch a bus of its own for an X display, which is not ours to do.
bool session_bus_known() {
    // An address that is set but empty does not count; the search then goes on to the socket in
    // the runtime folder.
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return run && *run && std::filesystem::exists(std::string(run) + "/bus", ec);
}

// One Notify call; the outcome as a line for the log.
std::string notify(const std::string& title, const std::string& text) {
    if (!session_bus_known()) return "no session bus; the reminder is shown in the game only";
    DBusError err;
    dbus_error_init(&err);
    // A private connection belongs to this call alone, so calls running side by side share none,
    // and it must be closed as well as released at the end.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
    if (!bus) {
        std::string why = err.message ? err.message : "no session bus";
        dbus_error_free(&err);
        return "cannot reach the session bus: " + why;
    }
    // libdbus ends the whole process by default when a bus connection from this call drops; losing
    // the bus must not end the game.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    DBusMessage* m = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                  "org.freedesktop.Notifications", "Notify");
    std::string result;
    if (!m) {
        result = "out of memory";
    } else {
        const char* app = DesktopNotifyService::kAppName;
        const char* icon = DesktopNotifyService::kIcon;
        const char* summary = title.c_str();
        const char* body = text.c_str();
        // Zero replaces no earlier notification, and the timeout of -1 leaves the display time to
        // the service.
        dbus_uint32_t replaces = 0;
        dbus_int32_t timeout = -1;
        DBusMessageIter args, actions, hints, entry, variant;
        dbus_message_iter_init_append(m, &args);
        // The append order is the method's signature: name, replaced id, icon, summary, body,
        // actions, hints, timeout. A changed order or type no longer matches the call.
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
        // There are no actions, but the empty array still has to be there to keep the signature
        // whole.
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
        dbus_message_iter_close_container(&args, &actions);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
        const char* key = "desktop-entry";
        dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        // The hint's value is wrapped in a variant inside a dictionary entry, and containers are
        // closed from the innermost outwards.
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &icon);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&hints, &entry);
        dbus_message_iter_close_container(&args, &hints);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
        // Blocks for up to 3000 ms, which is why this runs off the game's thread.
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, m, 3000, &err);
        if (reply) {
            dbus_uint32_t id = 0;
            dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            result = "shown by the desktop's notification service (id " + std::to_string(id) + ")";
            dbus_message_unref(reply);
        } else {
            result = std::string("the desktop's notification service did not take it: ") +
                     (err.message ? err.message : "no answer");
            dbus_error_free(&err);
        }
        dbus_message_unref(m);
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return result;
}

}  // namespace

DesktopNotifyService::~DesktopNotifyService() {
    // A call still out is waited for (at most its timeout): its thread uses nothing of ours.
    for (auto& f : calls_out_) f.wait();
}

void DesktopNotifyService::show(const std::string& title, const std::string& text) {
    calls_.add("notify.show " + title + " | " + text);
    // A static initialiser runs once, so libdbus has its locks before the first worker starts.
    static const bool threads = dbus_threads_init_default();
    (void)threads;
    calls_out_.push_back(std::async(std::launch::async, notify, title, text));
}

void DesktopNotifyService::frame() {
    for (auto it = calls_out_.begin(); it != calls_out_.end();) {
        // A zero wait only asks whether the call is done, so a pending one costs the frame
        // nothing.
        if (it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        log_.line("notifications: " + it->get());
        // get() has emptied this future, so it is dropped here; erase() returns the next one, and
        // the loop does not step again.
        it = calls_out_.erase(it);
    }
}

}  // namespace sw
