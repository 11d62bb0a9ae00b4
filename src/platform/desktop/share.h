// Sharing on a desktop, where there is no share sheet: the text and link go on the
// clipboard, ready to paste into a message, and the image is copied among the saved
// designs in the pictures folder, where the player can pick it up. The media scanner
// has nothing to index on a desktop; it notes where the new image is.
#pragma once
#include <functional>
#include <string>

#include "../clock.h"
#include "../sdcard.h"
#include "../services.h"

namespace sw {

// A path as a player reads it: the home folder as "~".
std::string tidy_path(const std::string& path);

// Puts text on the clipboard; false if there is none (no window).
using Clipboard = std::function<bool(const std::string&)>;

class DesktopShare final : public ShareSheet {
public:
    static constexpr const char* kDesignsFolder = "/sdcard/tallowfynch/SilkwardStudio";

    DesktopShare(DesktopSdCard& card, Clock& clock, Clipboard clipboard, DebugLog& log, CallLog& calls);
    void share(const std::string& text, const std::string& link, const std::string& image_path) override;
    void share_text(const std::string& text) override;
    // Where the last shared image was copied ("" if none was).
    const std::string& last_copy() const { return last_copy_; }
    // Told, in a sentence for the player, what a share did.
    std::function<void(const std::string&)> on_notice;

private:
    static constexpr size_t kMaxPictureBytes = size_t(64) << 20;

    bool to_clipboard(const std::string& text);
    std::string whole_picture(const std::string& image);
    std::string copy_image(const std::string& picture);

    DesktopSdCard& card_;
    Clock& clock_;
    Clipboard clipboard_;
    DebugLog& log_;
    CallLog& calls_;
    std::string last_copy_;
};

class DesktopMediaScanner final : public MediaScanner {
public:
    DesktopMediaScanner(DesktopSdCard& card, DebugLog& log, CallLog& calls) : card_(card), log_(log), calls_(calls) {}
    // `path` is below the card's root ("/tallowfynch/..."), or a full "/sdcard/..." path.
    void scan(const std::string& path) override;
    // Told, in a sentence for the player, where a newly saved image is.
    std::function<void(const std::string&)> on_notice;

private:
    DesktopSdCard& card_;
    DebugLog& log_;
    CallLog& calls_;
};

}  // namespace sw
