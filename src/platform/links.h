// Links on a desktop: the player's browser opens them, through xdg-open (or the
// program in SILKWARD_OPENER). The opener is started with an argument list, never
// through a shell, and the game does not wait for it. Only the game's own kinds of
// link go out: web pages and the store's "market://" links, which become the store's
// web pages since a desktop has no store app.
#pragma once
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

#include "services.h"

namespace sw {

class DesktopLinks final : public Links {
public:
    // `opener` is the program that opens a link; empty means $SILKWARD_OPENER, else xdg-open.
    DesktopLinks(DebugLog& log, CallLog& calls, std::string opener = "");
    ~DesktopLinks() override;

    void open(const std::string& url) override;
    // Collects openers that have finished, so none is left a zombie. Called every frame.
    void reap();
    // Openers started and not yet collected, by process id.
    const std::map<pid_t, std::string>& running() const { return running_; }
    const std::string& opener() const { return opener_; }
    // Tells the player, in a notice, that a link could not be opened (no opener, or an
    // opener that found nothing to open it with).
    std::function<void(const std::string&)> on_notice;

    // The link as the opener gets it: checked, and a store link turned into its web
    // page. Empty if the link is refused, with the reason in `why`.
    static std::string checked(const std::string& url, std::string* why = nullptr);

private:
    DebugLog& log_;
    CallLog& calls_;
    std::string opener_;
    std::map<pid_t, std::string> running_;
};

}  // namespace sw
