// The phone services the game calls, each behind a small interface. Each has a
// desktop form (platform/desktop), a browser's form (platform/web) and a scripted form
// for tests (platform/scripted).
// Answers that arrive later (a question's answer, an ad event, a notification) are
// posted to the engine as asynchronous events and reach the game on the frame loop.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../engine/instance.h"
#include "clock.h"
#include "ini.h"

namespace sw {

using AsyncSink = std::function<void(AsyncEvent)>;

// Every call the game makes to a service, in order, as one readable line each
// ("links.open https://..."); the headless state dump and the tests read it.
class CallLog {
public:
    void add(std::string line) {
        if (lines_.size() >= 20000) lines_.erase(lines_.begin(), lines_.begin() + 10000);
        lines_.push_back(std::move(line));
    }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& prefix) const;
    int count(const std::string& prefix) const;

private:
    std::vector<std::string> lines_;
};

class DebugLog {
public:
    virtual ~DebugLog() = default;
    virtual void line(const std::string& text) = 0;
};

// The system's yes/no question. `ask` returns an id at once (never -1); the answer
// arrives later as an AsyncEvent of kind Question with that id.
class Questions {
public:
    virtual ~Questions() = default;
    virtual int ask(const std::string& text) = 0;
};

class Links {
public:
    virtual ~Links() = default;
    virtual void open(const std::string& url) = 0;
};

class Network {
public:
    virtual ~Network() = default;
    virtual bool connected() = 0;
};

// Folders on the SD card, named as the phone names them ("/sdcard/...").
class SdCard {
public:
    virtual ~SdCard() = default;
    virtual bool exists(const std::string& folder) = 0;
    // Creates the folder with any missing parents; false if it cannot.
    virtual bool create(const std::string& folder) = 0;
    // Where a path on the card lives on this machine ("" if it would leave the card).
    virtual std::string local_path(const std::string& path) = 0;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const std::string& text, const std::string& link, const std::string& image_path) = 0;
    virtual void share_text(const std::string& text) = 0;
};

class MediaScanner {
public:
    virtual ~MediaScanner() = default;
    virtual void scan(const std::string& path) = 0;
};

// Local notifications. Answers carry "type", "status" and, by case, "error",
// "reg_id" or "data".
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void schedule(double when, const std::string& title, const std::string& text,
                          const std::string& data) = 0;
    // Delivers what has come due by `now`.
    virtual void poll(double now) = 0;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual void init(const std::string& unit_id) = 0;
    virtual void add_banner(const std::string& unit_id, int format) = 0;
    virtual int banner_width() = 0;   // display pixels
    virtual int banner_height() = 0;
    virtual void move_banner(int x, int y) = 0;
    virtual void load_interstitial() = 0;
    virtual void show_interstitial() = 0;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void init(const std::string& tracking_id, int option) = 0;
    virtual void screen_view(const std::string& name) = 0;
};

enum class OsType { Linux, Windows, Android };

class Device {
public:
    virtual ~Device() = default;
    virtual OsType os() = 0;
    virtual int display_width() = 0;  // the physical display, in pixels
};

// Everything the game may ask of the world, gathered for the game to hold.
struct Platform {
    IniStorage* storage = nullptr;
    Clock* clock = nullptr;
    DebugLog* log = nullptr;
    Questions* questions = nullptr;
    Links* links = nullptr;
    Network* network = nullptr;
    SdCard* sdcard = nullptr;
    ShareSheet* share = nullptr;
    MediaScanner* media = nullptr;
    Notifications* notifications = nullptr;
    Ads* ads = nullptr;
    Analytics* analytics = nullptr;
    Device* device = nullptr;
    CallLog* calls = nullptr;
    std::string app_storage;  // the app's own folder (shared images)
};

// Gathers one form of every service for the game: `s` holds them under the names the
// Platform gives them. The app's own folder is where shared images go.
template <class Services>
Platform gather_platform(Services& s, std::string app_storage) {
    Platform p;
    p.storage = &s.storage;
    p.clock = &s.clock;
    p.log = &s.log;
    p.questions = &s.questions;
    p.links = &s.links;
    p.network = &s.network;
    p.sdcard = &s.sdcard;
    p.share = &s.share;
    p.media = &s.media;
    p.notifications = &s.notifications;
    p.ads = &s.ads;
    p.analytics = &s.analytics;
    p.device = &s.device;
    p.calls = &s.calls;
    p.app_storage = std::move(app_storage);
    return p;
}

// Owns one form of every service (desktop, web or scripted).
class PlatformHost {
public:
    virtual ~PlatformHost() = default;
    virtual Platform& platform() = 0;
    // Where answers go: the engine's asynchronous queue.
    virtual void set_sink(AsyncSink sink) = 0;
    // Once per frame, before the engine runs it.
    virtual void frame() {}
};

}  // namespace sw
