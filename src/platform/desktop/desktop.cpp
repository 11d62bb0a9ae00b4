#include "desktop.h"

#include <SDL.h>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../links.h"
#include "../notifications.h"
#include "../outbox.h"
#include "../sdcard.h"
#include "../sdl/window.h"
#include "ads.h"
#include "analytics.h"
#include "debug_log.h"
#include "device.h"
#include "network.h"
#include "notices.h"
#include "notify_service.h"
#include "overlay_kit.h"
#include "questions.h"
#include "share.h"
#include "x11_clipboard.h"

namespace sw {

namespace {

}  // namespace

struct DesktopPlatform::Impl {
    CallLog calls;
    desktop::FileLog log;
    IniStorage storage;
    SystemClock clock;
    Outbox outbox;
    desktop::OverlayKit kit;
    DesktopQuestions questions{outbox, log, calls, kit};
    DesktopLinks links{log, calls};
    DesktopNetwork network{calls};
    DesktopSdCard sdcard;
    std::unique_ptr<desktop::X11Clipboard> x11_clipboard;
    DesktopShare share{sdcard, clock, [this](const std::string& t) { return to_clipboard(t); }, log, calls};
    DesktopMediaScanner media{sdcard, log, calls};
    DesktopNotifications notifications;
    DesktopNotifyService notify_service{log, calls};
    DesktopNotices notices{log, calls, kit};
    DesktopAds ads{outbox, log, calls, kit};
    DesktopAnalytics analytics;
    DesktopDevice device;
    Platform platform;
    Window* window = nullptr;

    Impl(const std::string& data, const std::string& pictures, bool verbose)
        : log(data, calls, verbose), storage(data), sdcard(pictures, log, calls), notifications(data, outbox, log, calls), analytics(data, clock, log, calls) {
        notifications.on_due_while_running = [this](const DesktopNotifications::Note& n) { notify_service.show(n.title, n.text); };
        share.on_notice = [this](const std::string& t) { notices.show(t); };
        media.on_notice = [this](const std::string& t) { notices.show(t); };
        links.on_notice = [this](const std::string& t) { notices.show(t); };
        // A reminder leaves its file only once the save holds what it did.
        notifications.wait_for_the_save();
        storage.set_on_closed([this](const std::string& name, bool stored) {
            if (name == "gamedata.ini" && !stored) notifications.save_failed();
        });
        storage.set_reporter([this](const std::string& t) {
            log.line("storage: " + t);
            notices.show(t);
        });
    }

    // The clipboard goes with the window: without a video subsystem there is none. On
    // X the game keeps it itself, so that it outlives the game (see x11_clipboard.h).
    bool to_clipboard(const std::string& text) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::string(driver) == "x11") {
            if (!x11_clipboard) x11_clipboard = desktop::X11Clipboard::open();
            if (x11_clipboard) return x11_clipboard->set_text(text);
        }
        return SDL_SetClipboardText(text.c_str()) == 0;
    }

    // SDL hands the window's pointer events over in the game's room coordinates (the
    // window keeps a 480 x 800 logical size); the overlays work in window pixels.
    SDL_Event to_pixels(const SDL_Event& e) const {
        SDL_Event out = e;
        int w = 0, h = 0;
        window->output_size(w, h);
        if (w <= 0 || h <= 0) return out;
        const double s = std::min(double(w) / kRoomWidth, double(h) / kRoomHeight);
        const double ox = (w - kRoomWidth * s) / 2, oy = (h - kRoomHeight * s) / 2;
        auto px = [&](Sint32 v, double o) { return Sint32(std::lround(v * s + o)); };
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            out.button.x = px(e.button.x, ox);
            out.button.y = px(e.button.y, oy);
        } else if (e.type == SDL_MOUSEMOTION) {
            out.motion.x = px(e.motion.x, ox);
            out.motion.y = px(e.motion.y, oy);
        }
        return out;
    }
};

DesktopPlatform::DesktopPlatform(const std::string& data_dir, const std::string& pictures_dir, bool verbose)
    : impl_(std::make_unique<Impl>(data_dir.empty() ? default_data_dir() : data_dir,
                                   pictures_dir.empty() ? default_pictures_dir() : pictures_dir, verbose)) {
    impl_->platform = gather_platform(*impl_, impl_->storage.folder());
}

DesktopPlatform::~DesktopPlatform() {
    if (Window* w = impl_->window) {
        w->overlay = nullptr;
        w->intercept = nullptr;
    }
}

Platform& DesktopPlatform::platform() { return impl_->platform; }
void DesktopPlatform::set_sink(AsyncSink sink) { impl_->outbox.set_sink(std::move(sink)); }

void DesktopPlatform::frame() {
    impl_->notifications.poll(impl_->clock.now());
    impl_->notify_service.frame();
    impl_->notices.frame();
    impl_->ads.frame();
    if (!impl_->links.running().empty()) impl_->links.reap();
}

void DesktopPlatform::attach(Window& window) {
    Impl& m = *impl_;
    m.window = &window;
    // The ads lie over the game and a question over everything; the top one hears first.
    window.overlay = [&m](SDL_Renderer* r, int w, int h) {
        m.ads.draw(r, w, h);
        m.notices.draw(r, w, h);
        m.questions.draw(r, w, h);
    };
    window.overlay_look = [&m] { return m.ads.look() * 31 ^ m.notices.look() * 17 ^ m.questions.look(); };
    window.intercept = [&m](const SDL_Event& e) {
        const SDL_Event px = m.to_pixels(e);
        return m.questions.handle(px) || m.ads.handle(px);
    };
    m.device.window_width = [&window] {
        int w = 0, h = 0;
        window.output_size(w, h);
        return w;
    };
    m.ads.display_size = [&window](int& w, int& h) { window.output_size(w, h); };
}

void DesktopPlatform::notice(const std::string& text) { impl_->notices.show(text); }
void DesktopPlatform::set_paused(bool paused) { impl_->notices.set_paused(paused); }

namespace {

// The home folder from HOME when that is an absolute path, else from the password
// database; "" if neither names one.
std::string home_folder() {
    const char* h = std::getenv("HOME");
    std::string home = h && h[0] == '/' ? h : "";
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

}  // namespace

// An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules say.
std::string DesktopPlatform::default_data_dir() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
        base = x;
    } else {
        const std::string home = home_folder();
        base = home.empty() ? "." : home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string out = base + "/tallowfynch/SilkwardStudio";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    return out;
}

// XDG_PICTURES_DIR from the environment, else from the user's folder settings
// (~/.config/user-dirs.dirs), else ~/Pictures; relative paths count as unset, so the
// designs never land under whatever folder the game was started from.
std::string DesktopPlatform::default_pictures_dir() {
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && x[0] == '/') return x;
    const std::string found = home_folder();
    const std::string home = found.empty() ? "." : found;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs((config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        static const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        if (!value.empty() && value[0] == '/' && value != home && value != home + "/") return value;
    }
    return home + "/Pictures";
}

}  // namespace sw
