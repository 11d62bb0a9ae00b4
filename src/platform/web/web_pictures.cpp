/*
 * Turns card and share calls into browser downloads and shares. The card reports folders only
 * while downloads are possible; the scanner maps a saved path to its local file, offers it to the
 * page and then deletes it.
 */
#include "web_pictures.h"

#include <filesystem>

#include "js.h"

namespace sw {

bool WebSdCard::can_download() {
    if (sw_js_can_download()) return true;
    log_.line("sdcard: this browser cannot download files, so no design can be saved");
    return false;
}

// Without downloads, both calls return false before reaching the underlying card.
bool WebSdCard::exists(const std::string& folder) { return can_download() && card_.exists(folder); }
bool WebSdCard::create(const std::string& folder) { return can_download() && card_.create(folder); }

void WebMediaScanner::scan(const std::string& path) {
    calls_.add("media.scan " + path);
    // The character after the prefix is checked too: "/sdcardx/a" does not count as on the card
    // and becomes "/sdcard/sdcardx/a".
    const bool on_card = path.compare(0, 7, "/sdcard") == 0 && (path.size() == 7 || path[7] == '/');
    std::string why;
    const std::string local = card_.card().map(on_card ? path : "/sdcard" + path, &why);
    if (local.empty()) {
        log_.line("media: refused \"" + path + "\": " + why);
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(local, ec)) {
        log_.line("media: told of " + local + ", which is not there");
        return;
    }
    const std::string name = std::filesystem::path(local).filename().string();
    if (sw_js_download(local.c_str(), name.c_str())) log_.line("media: " + name + " offered as a download");
    else log_.line("media: the download of " + name + " could not start");
    // The download holds its own copy; the page's memory need not keep every design.
    std::filesystem::remove(local, ec);
}

void WebShare::share(const std::string& text, const std::string& link, const std::string& image) {
    calls_.add("share.share " + text + " | " + link + " | " + image);
    // Text "Hi" with link "L" gives "Hi L"; if either is empty, the other goes alone without a
    // stray space.
    const std::string message = link.empty() ? text : text.empty() ? link : text + " " + link;
    std::error_code ec;
    // An empty image skips this check and reaches sw_js_share as an empty path and name.
    if (!image.empty() && !std::filesystem::is_regular_file(image, ec)) {
        log_.line("share: the image " + image + " is not there; sharing the text alone");
        sw_js_share_text(message.c_str());
        return;
    }
    sw_js_share(message.c_str(), image.c_str(), std::filesystem::path(image).filename().c_str());
}

void WebShare::share_text(const std::string& text) {
    calls_.add("share.text " + text);
    sw_js_share_text(text.c_str());
}

}  // namespace sw
