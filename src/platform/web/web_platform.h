// The phone's services as a player meets them in a browser: INI files in a folder
// the page keeps in IndexedDB, the browser's clock, questions as HTML dialogs, links
// in new tabs, designs as PNG downloads, the phone's share sheet, reminders kept with
// the save and shown by the service worker where the browser allows, labelled test
// ads over the canvas, analytics in a bounded local log, the console as debug log.
#pragma once
#include <memory>
#include <string>

#include "../services.h"

namespace sw {

class WebPlatform final : public PlatformHost {
public:
    // `data_dir` is flushed to IndexedDB; `scratch_dir` holds what need not last (the
    // picture being shared).
    WebPlatform(const std::string& data_dir, const std::string& pictures_dir, const std::string& scratch_dir);
    ~WebPlatform() override;

    Platform& platform() override;
    void set_sink(AsyncSink sink) override;
    void frame() override;

    // True once for every frame that replaced a file in the data folder, which the
    // page then copies to IndexedDB.
    bool take_storage_changed();

    // Answers that come from the page.
    bool answer(int question, bool yes);
    void interstitial_closed();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
