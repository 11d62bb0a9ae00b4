#include "share.h"

#include <filesystem>

#include "files.h"

namespace sw {

DesktopShare::DesktopShare(DesktopSdCard& card, Clock& clock, Clipboard clipboard, DebugLog& log, CallLog& calls)
    : card_(card), clock_(clock), clipboard_(std::move(clipboard)), log_(log), calls_(calls) {}

void DesktopShare::to_clipboard(const std::string& text) {
    if (clipboard_ && clipboard_(text)) log_.line("share: on the clipboard: " + text);
    else log_.line("share: no clipboard without a window; the text was: " + text);
}

std::string DesktopShare::copy_image(const std::string& image) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(image, ec)) {
        log_.line("share: the image " + image + " is not there; nothing copied");
        return "";
    }
    std::string why;
    const std::string folder = card_.map(kDesignsFolder, &why);
    if (folder.empty() || !card_.make_folder(folder)) {
        log_.line("share: no folder for shared images" + (why.empty() ? std::string() : ": " + why));
        return "";
    }
    // A name of its own for every share, so an earlier one is never overwritten.
    const std::string stamp = desktop::file_stamp(clock_.now());
    std::string target = folder + "/Shared-" + stamp + ".png";
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = folder + "/Shared-" + stamp + "-" + std::to_string(n) + ".png";
    if (!desktop::copy_atomically(image, target, &why)) {
        log_.line("share: cannot copy the image: " + why);
        return "";
    }
    log_.line("share: image copied to " + target);
    return target;
}

void DesktopShare::share(const std::string& text, const std::string& link, const std::string& image) {
    calls_.add("share.share " + text + " | " + link + " | " + image);
    to_clipboard(link.empty() ? text : text.empty() ? link : text + " " + link);
    last_copy_ = image.empty() ? std::string() : copy_image(image);
}

void DesktopShare::share_text(const std::string& text) {
    calls_.add("share.text " + text);
    to_clipboard(text);
}

void DesktopMediaScanner::scan(const std::string& path) {
    calls_.add("media.scan " + path);
    const bool on_card = path.compare(0, 7, "/sdcard") == 0 && (path.size() == 7 || path[7] == '/');
    std::string why;
    const std::string local = card_.map(on_card ? path : "/sdcard" + path, &why);
    if (local.empty()) {
        log_.line("media: refused \"" + path + "\": " + why);
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(local, ec)) log_.line("media: new image " + local);
    else log_.line("media: told of " + local + ", which is not there");
}

}  // namespace sw
