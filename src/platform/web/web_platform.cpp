#include "web_platform.h"

#include <utility>

#include "../file_store.h"
#include "../notifications.h"
#include "../outbox.h"
#include "js.h"
#include "web_ads.h"
#include "web_pictures.h"
#include "web_services.h"

namespace sw {

namespace {

// Reminders are kept beside the save (so they persist with it) and delivered by the
// game when due or at the next start, as on the desktop; the page also asks for
// permission the first time one is scheduled and lets the service worker show it.
class WebNotifications final : public Notifications {
public:
    WebNotifications(const std::string& data_dir, Outbox& out, DebugLog& log, CallLog& calls)
        : kept_(data_dir, out, log, calls) {}
    void schedule(double when, const std::string& title, const std::string& text, const std::string& data) override {
        kept_.schedule(when, title, text, data);
        sw_js_notify_schedule(when, title.c_str(), text.c_str(), data.c_str());
    }
    void poll(double now) override { kept_.poll(now); }
    void set_writer(FileWriter writer) { kept_.set_writer(std::move(writer)); }
    void wait_for_the_save() { kept_.wait_for_the_save(); }
    void save_failed() { kept_.save_failed(); }

private:
    DesktopNotifications kept_;
};

}  // namespace

struct WebPlatform::Impl {
    bool storage_changed = false;
    CallLog calls;
    WebLog log{calls};
    IniStorage storage;
    SystemClock clock;
    Outbox outbox;
    WebQuestions questions{outbox, log, calls};
    WebLinks links{log, calls};
    WebNetwork network{calls};
    WebSdCard sdcard;
    WebShare share{log, calls};
    WebMediaScanner media{sdcard, log, calls};
    WebNotifications notifications;
    WebAds ads{outbox, log, calls};
    WebAnalytics analytics{calls};
    WebDevice device;
    Platform platform;

    Impl(const std::string& data, const std::string& pictures)
        : storage(data), sdcard(pictures, log, calls), notifications(data, outbox, log, calls) {
        // Every file the game keeps (the INI files, the reminders) is written here, so
        // the page hears of each change without looking at the folder, and nothing is
        // written that the browser cannot keep.
        const FileWriter writer = [this](const std::string& path, const std::string& text, std::string* error) {
            if (!sw_js_storage_writable()) {
                if (error) *error = "this browser cannot keep the save now";
                return false;
            }
            if (!replace_file(path, text, error)) return false;
            storage_changed = true;
            return true;
        };
        storage.set_writer(writer);
        notifications.set_writer(writer);
        // A reminder leaves its file only once the save holds what it did, as on the desktop.
        notifications.wait_for_the_save();
        storage.set_on_closed([this](const std::string& name, bool stored) {
            if (name == "gamedata.ini" && !stored) notifications.save_failed();
        });
    }
};

WebPlatform::WebPlatform(const std::string& data_dir, const std::string& pictures_dir, const std::string& scratch_dir)
    : impl_(std::make_unique<Impl>(data_dir, pictures_dir)) {
    impl_->platform = gather_platform(*impl_, scratch_dir);
}

WebPlatform::~WebPlatform() = default;

Platform& WebPlatform::platform() { return impl_->platform; }
void WebPlatform::set_sink(AsyncSink sink) { impl_->outbox.set_sink(std::move(sink)); }

void WebPlatform::frame() {
    impl_->notifications.poll(impl_->clock.now());
    impl_->ads.frame();
}

bool WebPlatform::take_storage_changed() { return std::exchange(impl_->storage_changed, false); }

bool WebPlatform::answer(int question, bool yes) { return impl_->questions.answer(question, yes); }
void WebPlatform::interstitial_closed() { impl_->ads.close_interstitial(); }

}  // namespace sw
