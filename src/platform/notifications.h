// Reminders on a desktop. Each one the game schedules is kept in a small file in the
// data folder, so it survives the game closing; one that comes due while the game
// runs is delivered on the next frame, and one that came due while it was closed is
// delivered as soon as the game starts again. Delivered ones leave the file.
//
// The file holds one reminder a line: the time (seconds since 1970, exact), the title,
// the text and the payload, separated by tabs, with "\t", "\n", "\r" and "\\" standing
// for those characters. A damaged file is never thrown away: the reminders that can be
// read are kept, and the file as it was is moved aside as notifications.txt.bad. A
// file that cannot be read at all (the disk fails) is left as it is and never
// written over until it reads again.
//
// A reminder that is delivered can leave the file at once, or (wait_for_the_save)
// only once the frame in which the game acted on it is over with no failed write of
// the save: what it did (the day's gift made due) is then on the disk as well. A
// crash or a full disk in between only means it is delivered again at the next start.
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
    DesktopNotifications(std::string data_dir, Outbox& out, DebugLog& log, CallLog& calls);

    void schedule(double when, const std::string& title, const std::string& text, const std::string& data) override;
    void poll(double now) override;
    // The game acts on a reminder in the frame it is delivered; save_failed says that
    // a write of its save failed in that frame.
    void wait_for_the_save();
    void save_failed();

    const std::vector<Note>& pending() const { return notes_; }
    // Also told of each reminder that falls due while the game runs (the desktop
    // shows it through its notification service).
    std::function<void(const Note&)> on_due_while_running;
    std::string path() const { return dir_ + "/" + kFile; }
    // The file is written through `writer` (an empty one puts back the atomic
    // replacement), as the save is.
    void set_writer(FileWriter writer) { writer_ = std::move(writer); }

    // The file's text for a list of reminders, and back; `bad` gets one reason per
    // line that is not a reminder ("line 3: ...").
    static std::string encode(const std::vector<Note>& notes);
    static std::vector<Note> decode(const std::string& text, std::vector<std::string>& bad);

private:
    bool load();
    void settle();
    // Writes the waiting reminders and those delivered but not yet stored.
    bool save();
    void move_aside();

    std::string dir_;
    FileWriter writer_;
    Outbox& out_;
    DebugLog& log_;
    CallLog& calls_;
    std::vector<Note> notes_;
    std::vector<Note> delivered_;  // in the frame now running
    std::vector<Note> held_;       // delivered while the save failed: kept for the next start
    bool polled_ = false;
    bool readable_ = true;
    bool wait_for_save_ = false;
    bool save_failed_ = false;
};

}  // namespace sw
