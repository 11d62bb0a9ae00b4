/*
 * Keeps scheduled reminders in a tab-separated text file and posts them to the outbox when they
 * fall due. The constructor loads the file into notes_, schedule adds to that list, and poll moves
 * what is due out of it. With wait_for_the_save on, delivered reminders sit in delivered_ until
 * the next poll settles them: they are dropped, or go to held_ if save_failed was called in
 * between. A save rewrites the whole file from all three lists.
 */
#include "notifications.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "files.h"
#include "number_text.h"

namespace sw {

namespace {

// The backslash is escaped too, or a literal backslash followed by t would read back as a tab. Raw
// tabs and line ends are then left to mean separators alone.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// False for an unknown escape or a lone backslash at the end; `out` then holds just the part
// before it, so the caller must drop it.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// Empty fields are kept, so three tabs give four parts even when the title, text or payload is
// empty.
std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

}  // namespace

std::string DesktopNotifications::encode(const std::vector<Note>& notes) {
    std::string out = "# Silkward Studio reminders: time, title, text, payload (tab-separated)\n";
    // The time is written so that parse_double gets the same double back, and does not drift
    // through repeated saves. Only finite times can be read back, which is why schedule refuses
    // others.
    for (const auto& n : notes)
        out += format_double(n.when) + "\t" + escape(n.title) + "\t" + escape(n.text) + "\t" + escape(n.data) + "\n";
    return out;
}

std::vector<DesktopNotifications::Note> DesktopNotifications::decode(const std::string& text,
                                                                     std::vector<std::string>& bad) {
    std::vector<Note> notes;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;

        auto reject = [&](const std::string& why) { bad.push_back("line " + std::to_string(number) + ": " + why); };
        const auto parts = split_tabs(line);
        if (parts.size() != 4) {
            reject("has " + std::to_string(parts.size()) + " fields, not 4");
            continue;
        }
        Note n;
        if (!parse_double(parts[0], n.when)) {
            reject("the time \"" + parts[0].substr(0, 40) + "\" is not a number");
            continue;
        }
        if (!unescape(parts[1], n.title) || !unescape(parts[2], n.text) || !unescape(parts[3], n.data)) {
            reject("has a broken \\ escape");
            continue;
        }
        notes.push_back(std::move(n));
    }
    return notes;
}

DesktopNotifications::DesktopNotifications(std::string data_dir, Outbox& out, DebugLog& log,
                                           CallLog& calls)
    : dir_(std::move(data_dir)), out_(out), log_(log), calls_(calls) {
    load();
}

bool DesktopNotifications::load() {
    std::string text, why;
    bool read = false;
    // A disk that failed once may answer the next time.
    for (int attempt = 0; attempt < 3 && !read; ++attempt) {
        read = desktop::read_whole(path(), text, &why);
        // A missing file is no failure: it has no reminders to protect, so no retry is made and
        // saving is allowed.
        if (!read && why == "missing") return readable_ = true;
    }
    if (!read) {
        // What cannot be read may still hold the reminders to come: it is left as it
        // is, and nothing is written over it until it reads again.
        log_.line("notifications: cannot read " + path() + ": " + why + "; it is left as it is");
        return readable_ = false;
    }
    readable_ = true;
    std::vector<std::string> bad;
    notes_ = decode(text, bad);
    if (bad.empty()) {
        if (!notes_.empty())
            log_.line("notifications: " + std::to_string(notes_.size()) + " reminder(s) waiting in " + path());
        return true;
    }
    for (size_t i = 0; i < bad.size() && i < 5; ++i)
        log_.line("notifications: " + path() + " is damaged, " + bad[i]);
    if (bad.size() > 5) log_.line("notifications: ... and " + std::to_string(bad.size() - 5) + " more bad line(s)");
    move_aside();
    log_.line("notifications: kept the " + std::to_string(notes_.size()) + " reminder(s) that could be read");
    save();
    return true;
}

// Keeps a file that could not be read, under a name no later damage overwrites: ".bad",
// then ".bad.2", ".bad.3" and on. Only the three newest stay, so a file damaged at
// every start cannot fill the disk.
void DesktopNotifications::move_aside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string bad = fs::path(path()).filename().string() + ".bad";
    std::vector<std::pair<int, fs::path>> earlier;  // by number; the plain ".bad" is 1
    for (fs::directory_iterator it(fs::path(path()).parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        int n = name == bad ? 1 : 0;
        if (!n && name.size() > bad.size() + 1 && name.compare(0, bad.size() + 1, bad + ".") == 0) {
            const char* first = name.data() + bad.size() + 1;
            const char* last = name.data() + name.size();
            const auto [ptr, err] = std::from_chars(first, last, n);
            // Only a whole number from 2 up counts: ".bad.3" gives 3, while ".bad.3x" and ".bad.1"
            // give 0, so they are neither counted nor removed.
            if (err != std::errc() || ptr != last || n < 2) n = 0;
        }
        if (n) earlier.emplace_back(n, it->path());
    }
    std::sort(earlier.begin(), earlier.end());
    const int next = earlier.empty() ? 1 : earlier.back().first + 1;
    const std::string aside = next == 1 ? path() + ".bad" : path() + ".bad." + std::to_string(next);
    std::filesystem::rename(path(), aside, ec);
    if (ec) {
        log_.line("notifications: cannot move the damaged file aside: " + ec.message());
        return;
    }
    log_.line("notifications: the damaged file is kept as " + aside);
    // The new file and the two newest earlier ones stay: with 1, 2 and 3 found, the new one is 4
    // and 1 goes. Adding to i, not subtracting from the size, avoids an unsigned wrap below two
    // entries.
    for (size_t i = 0; i + 2 < earlier.size(); ++i) fs::remove(earlier[i].second, ec);
}

bool DesktopNotifications::save() {
    if (!readable_) {
        // The file that could not be read comes first: its reminders join ours.
        std::vector<Note> ours = std::move(notes_);
        // load replaces notes_, so ours are set aside first and put back if it fails. It sets
        // readable_ before it may call save itself, so the two do not call each other without end.
        notes_.clear();
        if (!load()) {
            notes_ = std::move(ours);
            log_.line("notifications: cannot save the reminders: " + path() + " still cannot be read");
            return false;
        }
        notes_.insert(notes_.end(), ours.begin(), ours.end());
    }
    // Delivered reminders stay on the disk until what they did is stored too.
    std::vector<Note> kept = notes_;
    kept.insert(kept.end(), delivered_.begin(), delivered_.end());
    kept.insert(kept.end(), held_.begin(), held_.end());
    std::string why;
    const std::string text = encode(kept);
    if (writer_ ? writer_(path(), text, &why) : desktop::write_atomically(path(), text, &why)) return true;
    log_.line("notifications: cannot save the reminders: " + why);
    return false;
}

// Nothing turns this off again; from then on poll puts what it delivers in delivered_ instead of
// saving at once.
void DesktopNotifications::wait_for_the_save() { wait_for_save_ = true; }

// The mark counts for one frame: poll clears it once settle has looked at it, so it must be set
// before the next poll.
void DesktopNotifications::save_failed() { save_failed_ = true; }

// The frame in which reminders were delivered is over: the game has acted on them.
void DesktopNotifications::settle() {
    if (delivered_.empty()) return;
    if (save_failed_) {
        // What they did may not be on the disk: they stay for the next start.
        log_.line("notifications: the save failed; " + std::to_string(delivered_.size()) +
                  " delivered reminder(s) stay for the next start");
        // poll looks at notes_ alone, so held reminders are not delivered again in this run, yet
        // later saves still write them.
        held_.insert(held_.end(), delivered_.begin(), delivered_.end());
        delivered_.clear();
        return;
    }
    delivered_.clear();
    save();
}

// A time already past is accepted and goes out at the next poll; equal reminders are not merged.
// If the save fails, the reminder stays in notes_ and a later save tries again.
void DesktopNotifications::schedule(double when, const std::string& title, const std::string& text,
                                    const std::string& data) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", when);
    calls_.add(std::string("notify.schedule ") + buf + " " + title + " | " + text + " | " + data);
    if (!std::isfinite(when)) {
        log_.line("notifications: refused a reminder without a real time (" + std::string(buf) + ")");
        return;
    }
    notes_.push_back({when, title, text, data});
    save();
    log_.line("notifications: \"" + title + "\" is due at " + desktop::local_stamp(when));
}

void DesktopNotifications::poll(double now) {
    // settle comes first: it judges the last poll's reminders by the failures since then, and only
    // after that may the flag be cleared for the new frame.
    settle();
    save_failed_ = false;
    std::vector<Note> due;
    for (auto it = notes_.begin(); it != notes_.end();) {
        if (it->when <= now) {
            due.push_back(std::move(*it));
            it = notes_.erase(it);
        } else {
            ++it;
        }
    }
    const bool running = polled_;  // those due at the first poll came due while the game was closed
    polled_ = true;
    if (due.empty()) return;
    // Without waiting, the file is rewritten before anything is posted, so after a good save a
    // crash cannot bring these back. If save has to read the file in again, the reminders it adds
    // wait for the next poll.
    if (wait_for_save_) delivered_.insert(delivered_.end(), due.begin(), due.end());
    else save();
    std::stable_sort(due.begin(), due.end(), [](const Note& a, const Note& b) { return a.when < b.when; });
    for (auto& n : due) {
        log_.line("notifications: delivering \"" + n.title + "\": " + n.text);
        if (running && on_due_while_running) on_due_while_running(n);
        AsyncEvent e;
        e.kind = AsyncEvent::Kind::Notification;
        e.fields = {{"type", "local"}, {"status", "1"}, {"data", n.data}};
        out_.post(std::move(e));
    }
}

}  // namespace sw
