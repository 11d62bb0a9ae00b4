// Pictures in a browser. "/sdcard" is a folder in the page's memory; a design saved
// there goes out to the player as a PNG download under its phone name, once the
// media scanner is told of it. Where the browser cannot download, the folder does
// not exist and cannot be made, so the game shows that the design was not saved.
// Sharing hands the picture and the text to the phone's share sheet where the
// browser can share files, and otherwise copies the text and downloads the picture.
#pragma once
#include <string>

#include "../sdcard.h"
#include "../services.h"

namespace sw {

class WebSdCard final : public SdCard {
public:
    WebSdCard(std::string root, DebugLog& log, CallLog& calls) : card_(std::move(root), log, calls), log_(log) {}
    bool exists(const std::string& folder) override;
    bool create(const std::string& folder) override;
    std::string local_path(const std::string& path) override { return card_.local_path(path); }
    DesktopSdCard& card() { return card_; }

private:
    bool can_download();
    DesktopSdCard card_;
    DebugLog& log_;
};

class WebMediaScanner final : public MediaScanner {
public:
    WebMediaScanner(WebSdCard& card, DebugLog& log, CallLog& calls) : card_(card), log_(log), calls_(calls) {}
    // `path` is below the card's root ("/tallowfynch/..."), or a full "/sdcard/..." path.
    void scan(const std::string& path) override;

private:
    WebSdCard& card_;
    DebugLog& log_;
    CallLog& calls_;
};

class WebShare final : public ShareSheet {
public:
    WebShare(DebugLog& log, CallLog& calls) : log_(log), calls_(calls) {}
    void share(const std::string& text, const std::string& link, const std::string& image_path) override;
    void share_text(const std::string& text) override;

private:
    DebugLog& log_;
    CallLog& calls_;
};

}  // namespace sw
