/*
 * Maps the game's card paths to a desktop folder and checks or creates folders there. Both folder
 * calls go through the logging form of the mapping, which reports why a path was refused, and then
 * record their outcome in the call log. The plain mapping touches neither log nor disk.
 */
#include "sdcard.h"

#include <filesystem>

namespace sw {

// Trailing slashes go because the mapped rest brings its own: "/pics/" with "/sdcard/a" gives
// "/pics/a". A lone "/" stays.
DesktopSdCard::DesktopSdCard(std::string root, DebugLog& log, CallLog& calls)
    : root_(std::move(root)), log_(log), calls_(calls) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string DesktopSdCard::map(const std::string& path, std::string* why) const {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return std::string();
    };
    static const std::string prefix = "/sdcard";
    if (root_.empty()) return refuse("there is no pictures folder");
    if (path.compare(0, prefix.size(), prefix) != 0) return refuse("it is not on the card");
    const std::string rest = path.substr(prefix.size());
    if (!rest.empty() && rest[0] != '/') return refuse("it is not on the card");
    // System calls end a path at a NUL, so the folder opened would differ from the one checked.
    if (rest.find('\0') != std::string::npos) return refuse("it holds a NUL byte");
    for (const auto& part : std::filesystem::path(rest))
        if (part == "..") return refuse("it climbs out with \"..\"");
    return root_ + rest;
}

std::string DesktopSdCard::local_path(const std::string& path) {
    std::string why;
    const std::string p = map(path, &why);
    if (p.empty()) log_.line("sdcard: refused \"" + path + "\": " + why);
    return p;
}

bool DesktopSdCard::make_folder(const std::string& local) {
    std::error_code ec;
    std::filesystem::create_directories(local, ec);
    // Success means the folder is there now, whether or not this call made it.
    if (std::filesystem::is_directory(local, ec)) return true;
    log_.line("sdcard: cannot create " + local + (ec ? ": " + ec.message() : std::string()));
    return false;
}

bool DesktopSdCard::exists(const std::string& folder) {
    const std::string p = local_path(folder);
    std::error_code ec;
    const bool yes = !p.empty() && std::filesystem::is_directory(p, ec);
    calls_.add("sdcard.exists " + folder + (yes ? " yes" : " no"));
    return yes;
}

bool DesktopSdCard::create(const std::string& folder) {
    const std::string p = local_path(folder);
    const bool ok = !p.empty() && make_folder(p);
    if (ok) log_.line("sdcard: " + folder + " is " + p);
    calls_.add("sdcard.create " + folder + (ok ? " ok" : " failed"));
    return ok;
}

}  // namespace sw
