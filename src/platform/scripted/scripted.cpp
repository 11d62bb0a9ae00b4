/*
 * Stands in for the phone's services in tests by recording calls in one shared log and letting the
 * test supply the replies. The service bundle is built first and the platform is gathered from it.
 * Questions wait in a list until the test answers them; answers, notifications and ad events then
 * go to the sink as async events, if one is set. The card maps its paths into a real folder.
 */
#include "scripted.h"

#include <cstdio>
#include <filesystem>

namespace sw {

bool CallLog::contains(const std::string& prefix) const { return count(prefix) > 0; }

int CallLog::count(const std::string& prefix) const {
    int n = 0;
    // A line shorter than the prefix compares unequal, and an empty prefix counts every line.
    for (const auto& l : lines_)
        if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

ScriptedPlatform::ScriptedPlatform(const std::string& data_folder, const std::string& sdcard_folder,
                                   double clock_start)
    : s_(data_folder, sdcard_folder, clock_start), platform_(gather_platform(s_, data_folder)) {}

ScriptedPlatform::Services::Services(const std::string& data_folder, const std::string& sdcard_folder,
                                     double clock_start)
    : storage(data_folder), clock(clock_start) {
    // The services hold plain pointers with no initial value, so they must be aimed at the shared
    // log before any service is called.
    for (auto* c : {&log.calls, &questions.calls, &links.calls, &network.calls, &sdcard.calls, &share.calls,
                    &media.calls, &notifications.calls, &ads.calls, &analytics.calls})
        *c = &calls;
    sdcard.root = sdcard_folder;
}

void ScriptedPlatform::Log::line(const std::string& text) {
    lines.push_back(text);
    calls->add("log " + text);
}

int ScriptedPlatform::Q::ask(const std::string& text) {
    const int id = next++;
    open.emplace_back(id, text);
    calls->add("question.ask " + std::to_string(id) + " " + text);
    return id;
}

bool ScriptedPlatform::answer(bool yes) {
    // Questions are appended as they are asked, so the back of the list is the newest.
    if (s_.questions.open.empty()) return false;
    return answer(s_.questions.open.back().first, yes);
}

bool ScriptedPlatform::answer(int id, bool yes) {
    for (auto it = s_.questions.open.begin(); it != s_.questions.open.end(); ++it)
        if (it->first == id) {
            // The question is closed and the answer logged before the sink runs. A sink that asks
            // a new question changes the list when the iterator is no longer needed.
            s_.questions.open.erase(it);
            AsyncEvent e;
            e.kind = AsyncEvent::Kind::Question;
            e.id = id;
            e.yes = yes;
            s_.calls.add("question.answer " + std::to_string(id) + (yes ? " yes" : " no"));
            if (sink_) sink_(e);
            return true;
        }
    return false;
}

void ScriptedPlatform::notify(std::map<std::string, std::string> fields) {
    AsyncEvent e;
    e.kind = AsyncEvent::Kind::Notification;
    e.fields = std::move(fields);
    if (sink_) sink_(e);
}

void ScriptedPlatform::ad_event(std::map<std::string, std::string> fields) {
    AsyncEvent e;
    e.kind = AsyncEvent::Kind::Ads;
    e.fields = std::move(fields);
    if (sink_) sink_(e);
}

void ScriptedPlatform::No::schedule(double when, const std::string& title, const std::string& text,
                                    const std::string& data) {
    scheduled.push_back({when, title, text, data});
    char buf[64];
    // Seventeen significant digits are enough to read the same double back, and whole or short
    // values stay short: 1.5 prints as 1.5.
    std::snprintf(buf, sizeof buf, "%.17g", when);
    calls->add(std::string("notify.schedule ") + buf + " " + title + " | " + text + " | " + data);
}

// "/sdcard/a/b" -> root/a/b; anything that climbs out with ".." or is not on the card is refused.
std::string ScriptedPlatform::Sd::local_path(const std::string& path) {
    const std::string prefix = "/sdcard";
    if (path.compare(0, prefix.size(), prefix) != 0) return "";
    const std::string rest = path.substr(prefix.size());
    // The prefix must end at a folder boundary: "/sdcard" and "/sdcard/a" pass, "/sdcardx" does
    // not.
    if (!rest.empty() && rest[0] != '/') return "";
    // Compares whole path parts, so a folder named "a..b" is accepted.
    for (const auto& part : std::filesystem::path(rest))
        if (part == "..") return "";
    return root + rest;
}

bool ScriptedPlatform::Sd::exists(const std::string& folder) {
    const std::string p = local_path(folder);
    std::error_code ec;
    // A refused path or an empty root answers no, and the error code overload keeps file system
    // errors from throwing.
    const bool yes = !p.empty() && !root.empty() && std::filesystem::is_directory(p, ec);
    calls->add("sdcard.exists " + folder + (yes ? " yes" : " no"));
    return yes;
}

bool ScriptedPlatform::Sd::create(const std::string& folder) {
    const std::string p = local_path(folder);
    std::error_code ec;
    // The root must exist already. The result of create_directories is ignored because it is false
    // for a folder that was there before; the directory check afterwards decides.
    const bool ok = !p.empty() && !root.empty() && std::filesystem::is_directory(root, ec) &&
                    (std::filesystem::create_directories(p, ec), std::filesystem::is_directory(p, ec));
    calls->add("sdcard.create " + folder + (ok ? " ok" : " failed"));
    return ok;
}

}  // namespace sw
