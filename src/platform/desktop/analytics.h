// Analytics on a desktop: every report is one timestamped line in analytics.log in
// the data folder. Nothing leaves the machine. Once the log reaches kRotateAt bytes it
// becomes analytics.log.1 (replacing the older copy) and a new log begins.
#pragma once
#include <string>

#include "../clock.h"
#include "../services.h"

namespace sw {

class DesktopAnalytics final : public Analytics {
public:
    static constexpr const char* kFile = "analytics.log";
    static constexpr long long kRotateAt = 1 << 20;

    DesktopAnalytics(std::string data_dir, Clock& clock, DebugLog& log, CallLog& calls);
    void init(const std::string& tracking_id, int option) override;
    void screen_view(const std::string& name) override;
    std::string path() const { return dir_ + "/" + kFile; }

private:
    void append(const std::string& what);

    std::string dir_;
    Clock& clock_;
    DebugLog& log_;
    CallLog& calls_;
    bool failed_ = false;
};

}  // namespace sw
