#include "analytics.h"

#include <filesystem>

#include "../files.h"

namespace sw {

namespace {

// A name goes on one line: control characters (a newline could forge a report) become spaces.
std::string one_line(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

}  // namespace

DesktopAnalytics::DesktopAnalytics(std::string data_dir, Clock& clock, DebugLog& log, CallLog& calls)
    : dir_(std::move(data_dir)), clock_(clock), log_(log), calls_(calls) {}

void DesktopAnalytics::append(const std::string& what) {
    // Two lines a start would grow the log without end; one old copy is kept.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path(), ec);
    if (!ec && size >= std::uintmax_t(kRotateAt)) std::filesystem::rename(path(), path() + ".1", ec);
    std::string why;
    if (desktop::append_line(path(), desktop::local_stamp(clock_.now()) + " " + what, &why)) return;
    // Said once: a read-only data folder would otherwise repeat it for every report.
    if (!failed_) log_.line("analytics: " + why);
    failed_ = true;
}

void DesktopAnalytics::init(const std::string& tracking_id, int option) {
    calls_.add("analytics.init " + tracking_id + " " + std::to_string(option));
    append("init " + one_line(tracking_id) + " " + std::to_string(option));
    log_.line("analytics: kept on this machine, in " + path());
}

void DesktopAnalytics::screen_view(const std::string& name) {
    calls_.add("analytics.screen_view " + name);
    append("screen_view " + one_line(name));
}

}  // namespace sw
