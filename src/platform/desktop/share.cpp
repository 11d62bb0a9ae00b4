/*
 * Hands a share to the player through the clipboard and a copied picture file, and reports newly
 * saved images. share() checks the picture, copies it, and only then touches the clipboard, so a
 * failed picture leaves the clipboard as it was. Both classes turn card paths into local ones
 * through the card's map(), log what happened, and tell the player through on_notice, which may be
 * unset.
 */
#include "share.h"

#include <cstdlib>
#include <filesystem>

#include "../files.h"
#include "../render/png.h"

namespace sw {

std::string tidy_path(const std::string& given) {
    // Where the file really is, whatever folder the game was started from; "~" only
    // stands for a home folder that HOME names in full, as the folders themselves do.
    std::error_code ec;
    // If the absolute path cannot be found, the path is used as given.
    const std::filesystem::path whole = std::filesystem::absolute(given, ec);
    const std::string path = ec ? given : whole.lexically_normal().string();
    const char* h = std::getenv("HOME");
    std::string home = h && h[0] == '/' ? h : "";
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // The match must end at a folder boundary: with HOME as /home/me, /home/me/a.png becomes
    // ~/a.png but /home/meg/a.png stays whole. A HOME of "/" is not shortened.
    if (home.size() > 1 && path.compare(0, home.size(), home) == 0 && (path.size() == home.size() || path[home.size()] == '/'))
        return "~" + path.substr(home.size());
    return path;
}

DesktopShare::DesktopShare(DesktopSdCard& card, Clock& clock, Clipboard clipboard, DebugLog& log, CallLog& calls)
    : card_(card), clock_(clock), clipboard_(std::move(clipboard)), log_(log), calls_(calls) {}

// False both when no clipboard function was given and when it refuses; the text is then still to
// be found in the log.
bool DesktopShare::to_clipboard(const std::string& text) {
    if (clipboard_ && clipboard_(text)) {
        log_.line("share: on the clipboard: " + text);
        return true;
    }
    log_.line("share: no clipboard without a window; the text was: " + text);
    return false;
}

// The picture to share, if it is a whole PNG; "" if it is missing or torn (the disk
// filled up while it was written).
std::string DesktopShare::whole_picture(const std::string& image) {
    std::string data, why;
    if (!desktop::read_whole(image, data, &why, kMaxPictureBytes) || !is_whole_png(data)) {
        log_.line("share: the image " + image + " is not a whole picture" + (why.empty() ? "" : ": " + why));
        return "";
    }
    return data;
}

// Writes the bytes that whole_picture() checked instead of reading the source again, so a change
// to that file in between cannot reach the copy. Returns "" on failure, which share() takes as a
// refusal.
std::string DesktopShare::copy_image(const std::string& picture) {
    std::string why;
    const std::string folder = card_.map(kDesignsFolder, &why);
    if (folder.empty() || !card_.make_folder(folder)) {
        log_.line("share: no folder for shared images" + (why.empty() ? std::string() : ": " + why));
        return "";
    }
    // A name of its own for every share, so an earlier one is never overwritten.
    const std::string stamp = desktop::file_stamp(clock_.now());
    // Up to 100 candidates for one stamp: the plain name first, then -2 to -100, for shares that
    // fall on the same stamp.
    std::vector<std::string> names;
    for (int n = 1; n <= 100; ++n)
        names.push_back(folder + "/Shared-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png");
    const std::string target = desktop::write_new(names, picture, &why);
    if (target.empty()) {
        log_.line("share: cannot copy the image: " + why);
        return "";
    }
    log_.line("share: image copied to " + target);
    return target;
}

void DesktopShare::share(const std::string& text, const std::string& link, const std::string& image) {
    calls_.add("share.share " + text + " | " + link + " | " + image);
    // Cleared first, so a refused share or one without a picture does not leave an earlier copy's
    // path in last_copy().
    last_copy_.clear();
    const std::string picture = image.empty() ? std::string() : whole_picture(image);
    if (!image.empty()) {
        // The order matters: an empty picture stops the test before anything is copied, and
        // otherwise last_copy_ is set here for the notice below.
        if (picture.empty() || (last_copy_ = copy_image(picture)).empty()) {
            // Nothing is handed on without its picture: the share is refused, and said so.
            if (on_notice) on_notice("Not shared: the picture could not be saved (is the disk full?)");
            return;
        }
    }
    // A space joins the two only when both are there; otherwise the one that is not empty goes
    // alone.
    const bool pasted = to_clipboard(link.empty() ? text : text.empty() ? link : text + " " + link);
    if (!on_notice) return;
    std::string said = pasted ? "Shared: the text and link are on the clipboard, ready to paste"
                              : "Shared: there is no clipboard to put the text on";
    if (!last_copy_.empty()) said += "; the picture is " + tidy_path(last_copy_);
    on_notice(said);
}

void DesktopShare::share_text(const std::string& text) {
    calls_.add("share.text " + text);
    // A failure here goes to the log alone, with no notice.
    if (to_clipboard(text) && on_notice) on_notice("Shared: the text is on the clipboard, ready to paste");
}

void DesktopMediaScanner::scan(const std::string& path) {
    calls_.add("media.scan " + path);
    // "/sdcard" must be a whole folder name: "/sdcard/a.png" is used as it is, while
    // "/sdcardx/a.png" counts as below the root and becomes "/sdcard/sdcardx/a.png".
    const bool on_card = path.compare(0, 7, "/sdcard") == 0 && (path.size() == 7 || path[7] == '/');
    std::string why;
    const std::string local = card_.map(on_card ? path : "/sdcard" + path, &why);
    if (local.empty()) {
        log_.line("media: refused \"" + path + "\": " + why);
        return;
    }
    std::error_code ec;
    // With an error code the check does not throw; a file that cannot be examined is reported as
    // not there.
    if (std::filesystem::is_regular_file(local, ec)) {
        log_.line("media: new image " + local);
        if (on_notice) on_notice("Design saved as " + tidy_path(local));
    } else {
        log_.line("media: told of " + local + ", which is not there");
        if (on_notice) on_notice("The design could not be written to " + tidy_path(local));
    }
}

}  // namespace sw
