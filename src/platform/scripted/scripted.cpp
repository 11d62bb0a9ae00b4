#include "scripted.h"

#include <cstdio>
#include <filesystem>

namespace sw {

bool CallLog::contains(const std::string& prefix) const { return count(prefix) > 0; }

int CallLog::count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

ScriptedPlatform::ScriptedPlatform(const std::string& data_folder, const std::string& sdcard_folder,
                                   double clock_start)
    : storage_(data_folder), clock_(clock_start) {
    for (auto* c : {&log_.calls, &questions_.calls, &links_.calls, &network_.calls, &sdcard_.calls, &share_.calls,
                    &media_.calls, &notes_.calls, &ads_.calls, &analytics_.calls})
        *c = &calls_;
    sdcard_.root = sdcard_folder;
    platform_.storage = &storage_;
    platform_.clock = &clock_;
    platform_.log = &log_;
    platform_.questions = &questions_;
    platform_.links = &links_;
    platform_.network = &network_;
    platform_.sdcard = &sdcard_;
    platform_.share = &share_;
    platform_.media = &media_;
    platform_.notifications = &notes_;
    platform_.ads = &ads_;
    platform_.analytics = &analytics_;
    platform_.device = &device_;
    platform_.calls = &calls_;
    platform_.app_storage = data_folder;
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
    if (questions_.open.empty()) return false;
    return answer(questions_.open.back().first, yes);
}

bool ScriptedPlatform::answer(int id, bool yes) {
    for (auto it = questions_.open.begin(); it != questions_.open.end(); ++it)
        if (it->first == id) {
            questions_.open.erase(it);
            AsyncEvent e;
            e.kind = AsyncEvent::Kind::Question;
            e.id = id;
            e.yes = yes;
            calls_.add("question.answer " + std::to_string(id) + (yes ? " yes" : " no"));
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
    std::snprintf(buf, sizeof buf, "%.17g", when);
    calls->add(std::string("notify.schedule ") + buf + " " + title + " | " + text + " | " + data);
}

// "/sdcard/a/b" -> root/a/b; anything that climbs out with ".." or is not on the card is refused.
std::string ScriptedPlatform::Sd::local_path(const std::string& path) {
    const std::string prefix = "/sdcard";
    if (path.compare(0, prefix.size(), prefix) != 0) return "";
    const std::string rest = path.substr(prefix.size());
    if (!rest.empty() && rest[0] != '/') return "";
    for (const auto& part : std::filesystem::path(rest))
        if (part == "..") return "";
    return root + rest;
}

bool ScriptedPlatform::Sd::exists(const std::string& folder) {
    const std::string p = local_path(folder);
    std::error_code ec;
    const bool yes = !p.empty() && !root.empty() && std::filesystem::is_directory(p, ec);
    calls->add("sdcard.exists " + folder + (yes ? " yes" : " no"));
    return yes;
}

bool ScriptedPlatform::Sd::create(const std::string& folder) {
    const std::string p = local_path(folder);
    std::error_code ec;
    const bool ok = !p.empty() && !root.empty() && std::filesystem::is_directory(root, ec) &&
                    (std::filesystem::create_directories(p, ec), std::filesystem::is_directory(p, ec));
    calls->add("sdcard.create " + folder + (ok ? " ok" : " failed"));
    return ok;
}

}  // namespace sw
