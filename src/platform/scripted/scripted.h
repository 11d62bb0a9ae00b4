// The test double of the phone: a clock you set, a network you switch, questions
// you answer, ad events and notifications you deliver; every call is recorded in
// the call log.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "../services.h"

namespace sw {

// Owns the services and the Platform built from them. The engine calls in through platform(),
// while the test steers the same objects through the other methods.
class ScriptedPlatform final : public PlatformHost {
public:
    // The data folder backs storage, the card folder becomes the card's root, and clock_start is
    // the first time the clock is given.
    ScriptedPlatform(const std::string& data_folder, const std::string& sdcard_folder, double clock_start);

    Platform& platform() override { return platform_; }
    // Each frame moves the clock by a sixtieth of a second, whatever real time passed, so 60
    // frames make about one second and runs repeat exactly.
    void frame() override { s_.clock.tick(1.0 / 60.0); }
    CallLog& calls() { return s_.calls; }
    FixedClock& clock() { return s_.clock; }

    // Where answers go: the engine's async queue.
    void set_sink(AsyncSink sink) override { sink_ = std::move(sink); }

    // What a test does to the world.
    void set_network(bool on) { s_.network.on = on; }
    // Answers the newest open question; false if none is open.
    bool answer(bool yes);
    // Answers the question with this id, in any order; false if it was not asked or is already
    // answered, and then nothing is logged or sent.
    bool answer(int id, bool yes);
    const std::vector<std::pair<int, std::string>>& open_questions() const { return s_.questions.open; }
    // Delivers a notification answer (fields as the service sends them).
    void notify(std::map<std::string, std::string> fields);
    // Delivers an advertising event with these fields to the sink; without a sink it is dropped.
    void ad_event(std::map<std::string, std::string> fields);
    void set_os(OsType os) { s_.device.os_type = os; }
    // Returns a copy, so lines logged later do not appear in it.
    std::vector<std::string> debug_lines() const { return s_.log.lines; }

    // One notification as it was handed to schedule(), kept in call order.
    struct ScheduledNote {
        double when;
        std::string title, text, data;
    };
    const std::vector<ScheduledNote>& scheduled() const { return s_.notifications.scheduled; }

private:
    // Keeps the bare text for debug_lines() and also puts it in the shared call log behind "log ",
    // so its order among the other calls can be checked.
    struct Log final : DebugLog {
        CallLog* calls;
        std::vector<std::string> lines;
        void line(const std::string& text) override;
    };
    // Asking returns at once with an id; the reply comes later through answer().
    struct Q final : Questions {
        CallLog* calls;
        // Ids start at 1 and go up by one per question, and an answered id is not used again.
        int next = 1;
        std::vector<std::pair<int, std::string>> open;
        int ask(const std::string& text) override;
    };
    struct L final : Links {
        CallLog* calls;
        void open(const std::string& url) override { calls->add("links.open " + url); }
    };
    // Starts connected. Each query is logged with its answer, so a test can see what the caller
    // was told at that moment.
    struct N final : Network {
        CallLog* calls;
        bool on = true;
        bool connected() override {
            calls->add(std::string("network.connected ") + (on ? "yes" : "no"));
            return on;
        }
    };
    // exists() and create() log the path as the caller gave it, along with the outcome;
    // local_path() logs nothing and returns "" for a refused path.
    struct Sd final : SdCard {
        CallLog* calls;
        std::string root;
        bool exists(const std::string& folder) override;
        bool create(const std::string& folder) override;
        std::string local_path(const std::string& path) override;
    };
    struct Sh final : ShareSheet {
        CallLog* calls;
        void share(const std::string& text, const std::string& link, const std::string& image) override {
            calls->add("share.share " + text + " | " + link + " | " + image);
        }
        void share_text(const std::string& text) override { calls->add("share.text " + text); }
    };
    struct M final : MediaScanner {
        CallLog* calls;
        void scan(const std::string& path) override { calls->add("media.scan " + path); }
    };
    // Scheduled notes are stored and not fired by the clock: poll() does nothing, and a test
    // delivers one with notify().
    struct No final : Notifications {
        CallLog* calls;
        std::vector<ScheduledNote> scheduled;
        void schedule(double when, const std::string& title, const std::string& text, const std::string& data) override;
        void poll(double) override {}
    };
    // Requests are logged, but reading the banner size is not, so layout code may ask for it often
    // without filling the log.
    struct A final : Ads {
        CallLog* calls;
        int w = 320, h = 50;
        void init(const std::string& unit) override { calls->add("ads.init " + unit); }
        void add_banner(const std::string& unit, int format) override {
            calls->add("ads.add_banner " + unit + " " + std::to_string(format));
        }
        int banner_width() override { return w; }
        int banner_height() override { return h; }
        void move_banner(int x, int y) override {
            calls->add("ads.move_banner " + std::to_string(x) + "," + std::to_string(y));
        }
        void load_interstitial() override { calls->add("ads.load_interstitial"); }
        void show_interstitial() override { calls->add("ads.show_interstitial"); }
    };
    struct An final : Analytics {
        CallLog* calls;
        void init(const std::string& id, int option) override {
            calls->add("analytics.init " + id + " " + std::to_string(option));
        }
        void screen_view(const std::string& name) override { calls->add("analytics.screen_view " + name); }
    };
    // Device questions leave no trace in the call log. Only the system type can be changed from
    // outside, through set_os().
    struct D final : Device {
        OsType os_type = OsType::Android;
        int width = 1080;
        OsType os() override { return os_type; }
        int display_width() override { return width; }
    };

    // Every service, under the names the Platform gives them.
    struct Services {
        // Aims the services' log pointers at this object's own `calls`. A copied or moved Services
        // would still point into the old one, so it is built in place.
        Services(const std::string& data_folder, const std::string& sdcard_folder, double clock_start);
        CallLog calls;
        IniStorage storage;
        FixedClock clock;
        Log log;
        Q questions;
        L links;
        N network;
        Sd sdcard;
        Sh share;
        M media;
        No notifications;
        A ads;
        An analytics;
        D device;
    };

    // Must stay declared before platform_, which is gathered from it during construction; members
    // are initialised in declaration order.
    Services s_;
    Platform platform_;
    // Empty until set_sink(). An answer given before that still closes its question and is logged,
    // but no event goes out.
    AsyncSink sink_;
};

}  // namespace sw
