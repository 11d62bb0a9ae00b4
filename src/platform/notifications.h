// Reminders on a desktop. Each one the game schedules is kept in a small file in the
// data folder, so it survives the game closing; one that comes due while the game
// runs is delivered on the next frame, and one that came due while it was closed is
// delivered as soon as the game starts again. Delivered ones leave the file.
//
// The file holds one reminder a line: the time (seconds since 1970, exact), the title,
// the text and the payload, separated by tabs, with "\t", "\n", "\r" and "\\" standing
// for those characters. A damaged file is never thrown away: the reminders that can be
// read are kept, and the file as it was is moved aside as notifications.txt.bad.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "outbox.h"
#include "services.h"

namespace sw {

class DesktopNotifications final : public Notifications {
public:
    static constexpr const char* kFile = "notifications.txt";

    struct Note {
        double when = 0;
        std::string title, text, data;
    };

    // Reads what is waiting in `data_dir`.
    DesktopNotifications(std::string data_dir, desktop::Outbox& out, DebugLog& log, CallLog& calls);

    void schedule(double when, const std::string& title, const std::string& text, const std::string& data) override;
    void poll(double now) override;

    const std::vector<Note>& pending() const { return notes_; }
    // Also told of each reminder that falls due while the game runs (the desktop
    // shows it through its notification service).
    std::function<void(const Note&)> on_due_while_running;
    std::string path() const { return dir_ + "/" + kFile; }

    // The file's text for a list of reminders, and back; `bad` gets one reason per
    // line that is not a reminder ("line 3: ...").
    static std::string encode(const std::vector<Note>& notes);
    static std::vector<Note> decode(const std::string& text, std::vector<std::string>& bad);

private:
    void load();
    void save();
    void move_aside();

    std::string dir_;
    desktop::Outbox& out_;
    DebugLog& log_;
    CallLog& calls_;
    std::vector<Note> notes_;
    bool polled_ = false;
};

}  // namespace sw
