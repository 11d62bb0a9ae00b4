/*
 * Passes the game's small service calls to the page's sw_js functions, and notes log lines, links,
 * network checks and analytics in a call log as well.
 */
#include "web_services.h"

#include "../links.h"
#include "js.h"

namespace sw {

void WebLog::line(const std::string& text) {
    sw_js_log(text.c_str());
    calls_.add("log " + text);
}

void WebQuestions::asked(const Open& q) { sw_js_ask(q.id, q.text.c_str()); }

// The address is noted as the game asked for it, so a refused link still shows in the call log. An
// empty target means refusal, with the reason in `why`; otherwise the page gets the checked
// target, never the raw url.
void WebLinks::open(const std::string& url) {
    calls_.add("links.open " + url);
    std::string why;
    const std::string target = DesktopLinks::checked(url, &why);
    if (target.empty()) {
        log_.line("links: refused \"" + url + "\": " + why);
        return;
    }
    log_.line(target == url ? "links: opening " + url + " in a new tab"
                            : "links: opening " + url + " as " + target + " in a new tab");
    sw_js_open_link(target.c_str());
}

bool WebNetwork::connected() {
    const bool on = sw_js_online() != 0;
    calls_.add(std::string("network.connected ") + (on ? "yes" : "no"));
    return on;
}

OsType WebDevice::os() { return sw_js_is_android() ? OsType::Android : OsType::Linux; }

int WebDevice::display_width() {
    // A width of zero or less becomes 360, so callers can count on a positive number.
    const int w = sw_js_display_width();
    return w > 0 ? w : 360;
}

void WebAnalytics::init(const std::string& tracking_id, int option) {
    calls_.add("analytics.init " + tracking_id + " " + std::to_string(option));
    sw_js_analytics(("init " + tracking_id + " " + std::to_string(option)).c_str());
}

void WebAnalytics::screen_view(const std::string& name) {
    calls_.add("analytics.screen_view " + name);
    sw_js_analytics(("screen_view " + name).c_str());
}

}  // namespace sw
