#include "desktop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "../sdl/window.h"

namespace sw {

namespace {

struct StderrLog final : DebugLog {
    void line(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

struct NoQuestions final : Questions {
    int next = 1;
    int ask(const std::string& text) override {
        std::fprintf(stderr, "question: %s\n", text.c_str());
        return next++;
    }
};

struct LoggedLinks final : Links {
    void open(const std::string& url) override { std::fprintf(stderr, "link: %s\n", url.c_str()); }
};

struct AlwaysOnline final : Network {
    bool connected() override { return true; }
};

struct NoCard final : SdCard {
    bool exists(const std::string&) override { return false; }
    bool create(const std::string&) override { return false; }
    std::string local_path(const std::string&) override { return ""; }
};

struct NoShare final : ShareSheet {
    void share(const std::string&, const std::string&, const std::string&) override {}
    void share_text(const std::string&) override {}
};

struct NoScanner final : MediaScanner {
    void scan(const std::string&) override {}
};

struct NoNotes final : Notifications {
    void schedule(double, const std::string&, const std::string&, const std::string&) override {}
    void poll(double) override {}
};

struct NoAds final : Ads {
    void init(const std::string&) override {}
    void add_banner(const std::string&, int) override {}
    int banner_width() override { return 0; }
    int banner_height() override { return 0; }
    void move_banner(int, int) override {}
    void load_interstitial() override {}
    void show_interstitial() override {}
};

struct NoAnalytics final : Analytics {
    void init(const std::string&, int) override {}
    void screen_view(const std::string&) override {}
};

struct ThisMachine final : Device {
    OsType os() override { return OsType::Linux; }
    int display_width() override { return 1080; }
};

}  // namespace

struct DesktopPlatform::Impl {
    IniStorage storage;
    SystemClock clock;
    StderrLog log;
    NoQuestions questions;
    LoggedLinks links;
    AlwaysOnline network;
    NoCard sdcard;
    NoShare share;
    NoScanner media;
    NoNotes notes;
    NoAds ads;
    NoAnalytics analytics;
    ThisMachine device;
    CallLog calls;
    Platform platform;
    AsyncSink sink;
    explicit Impl(const std::string& data) : storage(data) {}
};

DesktopPlatform::DesktopPlatform(const std::string& data_dir, const std::string&)
    : impl_(std::make_unique<Impl>(data_dir.empty() ? default_data_dir() : data_dir)) {
    Platform& p = impl_->platform;
    p.storage = &impl_->storage;
    p.clock = &impl_->clock;
    p.log = &impl_->log;
    p.questions = &impl_->questions;
    p.links = &impl_->links;
    p.network = &impl_->network;
    p.sdcard = &impl_->sdcard;
    p.share = &impl_->share;
    p.media = &impl_->media;
    p.notifications = &impl_->notes;
    p.ads = &impl_->ads;
    p.analytics = &impl_->analytics;
    p.device = &impl_->device;
    p.calls = &impl_->calls;
    p.app_storage = impl_->storage.folder();
}

DesktopPlatform::~DesktopPlatform() = default;

Platform& DesktopPlatform::platform() { return impl_->platform; }
void DesktopPlatform::set_sink(AsyncSink sink) { impl_->sink = std::move(sink); }
void DesktopPlatform::frame() {}
void DesktopPlatform::attach(Window&) {}

std::string DesktopPlatform::default_data_dir() {
    char* p = SDL_GetPrefPath("tallowfynch", "SilkwardStudio");
    std::string out = p ? p : "./data/";
    SDL_free(p);
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

std::string DesktopPlatform::default_pictures_dir() {
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return x;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/Pictures";
}

}  // namespace sw
