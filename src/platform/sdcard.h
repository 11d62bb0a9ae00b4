// The phone's SD card on a desktop: "/sdcard" is the player's pictures folder, so
// saved designs land where the player looks for pictures. Paths that are not on the
// card, or that climb out of it with "..", are refused.
#pragma once
#include <string>

#include "services.h"

namespace sw {

class DesktopSdCard final : public SdCard {
public:
    DesktopSdCard(std::string root, DebugLog& log, CallLog& calls);

    bool exists(const std::string& folder) override;
    bool create(const std::string& folder) override;
    std::string local_path(const std::string& path) override;

    // The same mapping without a call-log line, for the other services; "" if refused,
    // with the reason in `why`.
    std::string map(const std::string& path, std::string* why = nullptr) const;
    // Creates a mapped folder with its parents (the pictures folder too, if missing).
    bool make_folder(const std::string& path);
    const std::string& root() const { return root_; }

private:
    std::string root_;
    DebugLog& log_;
    CallLog& calls_;
};

}  // namespace sw
