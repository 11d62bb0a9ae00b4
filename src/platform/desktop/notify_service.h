// The desktop's own notification service (the freedesktop notification interface on
// the session bus), for reminders that fall due while the game runs. The call goes
// out on a thread of its own, so a slow or missing service never holds up a frame;
// its outcome is written to the debug log on a later frame. Without a session bus
// or a service, nothing else happens: the game has the reminder all the same.
#pragma once
#include <future>
#include <string>
#include <vector>

#include "../services.h"

namespace sw {

class DesktopNotifyService {
public:
    static constexpr const char* kAppName = "Silkward Studio";
    static constexpr const char* kIcon = "com.tallowfynch.silkwardstudio";

    DesktopNotifyService(DebugLog& log, CallLog& calls) : log_(log), calls_(calls) {}
    ~DesktopNotifyService();

    void show(const std::string& title, const std::string& text);
    // Writes the outcome of calls that have finished.
    void frame();

private:
    DebugLog& log_;
    CallLog& calls_;
    std::vector<std::future<std::string>> calls_out_;
};

}  // namespace sw
