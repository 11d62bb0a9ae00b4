/*
 * Opens links by starting a separate opener program without waiting for it to finish. A link first
 * goes through checked, which refuses it or gives the address to pass on; the opener gets that
 * address as a single argument, and its process id is kept with the address in running_. reap, run
 * at each open and in the destructor, collects the openers that have ended, so a failure inside
 * one is reported only then.
 */
#include "links.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

// Programs must declare this themselves; it gives the opener the game's own environment.
extern char** environ;

namespace sw {

namespace {

// compare cuts the range to the length of s, so a string shorter than the prefix is simply unequal
// and nothing is read past its end.
bool starts_with(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// Characters a link may hold. No shell ever sees the link, but a link with blanks,
// quotes or shell syntax in it is not one the game makes, so it is turned away rather
// than passed on. "&" stays: it separates the fields of a query.
const char* bad_character(const std::string& url) {
    // Unsigned, because bytes from 0x80 up would be negative in a signed char and be taken for
    // control characters.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return "a control character";
        if (c == ' ') return "a space";
        if (c >= 0x80) return "a byte outside ASCII (links are percent-encoded)";
        if (c == '"' || c == '\'' || c == '`') return "a quote";
        // strchr also matches the terminating NUL, but a zero byte has already been turned away as
        // a control character.
        if (std::strchr(";|$<>\\(){}[]!*^", c)) return "a shell character";
    }
    return nullptr;
}

}  // namespace

DesktopLinks::DesktopLinks(DebugLog& log, CallLog& calls, std::string opener)
    : log_(log), calls_(calls), opener_(std::move(opener)) {
    // A name given by the caller wins over the environment variable, and a variable set to nothing
    // counts as unset.
    if (opener_.empty())
        if (const char* env = std::getenv("SILKWARD_OPENER"); env && *env) opener_ = env;
    if (opener_.empty()) opener_ = "xdg-open";
}

DesktopLinks::~DesktopLinks() {
    // Openers still running when the game ends are left to finish on their own; the
    // system collects them once the game has exited.
    reap();
}

// Returns the address to open, or an empty string for a refusal; an accepted address is never
// empty, so the two cannot be confused. The reason is written only on refusal, and why may be
// null.
std::string DesktopLinks::checked(const std::string& url, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return std::string();
    };
    if (url.empty()) return refuse("it is empty");
    // The limit is on the link as given; a store link can grow longer when it is rewritten below.
    if (url.size() > 2048) return refuse("it is longer than 2048 characters");
    if (const char* bad = bad_character(url)) return refuse(std::string("it holds ") + bad);

    // The store's deep links, as the store's web pages.
    static const std::string details = "market://details?", search = "market://search?";
    if (starts_with(url, "market://")) {
        // The id must be the first field and must not be empty: "details?id=abc" keeps "id=abc"
        // and any fields after it, while a bare "details?id=" fails the size test, where 3 is the
        // length of "id=".
        if (starts_with(url, details) && starts_with(url.substr(details.size()), "id=") &&
            url.size() > details.size() + 3)
            return "https://play.google.com/store/apps/details?" + url.substr(details.size());
        if (starts_with(url, search) && starts_with(url.substr(search.size()), "q=") &&
            url.size() > search.size() + 2)
            return "https://play.google.com/store/search?" + url.substr(search.size()) + "&c=apps";
        return refuse("it is a store link of an unknown kind");
    }
    for (const char* scheme : {"https://", "http://"})
        if (starts_with(url, scheme)) {
            const std::string rest = url.substr(std::strlen(scheme));
            // Only the presence of a host is checked, by what follows the scheme; its spelling is
            // left to the opener.
            if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#')
                return refuse("it names no host");
            return url;
        }
    return refuse("only http, https and market links are opened");
}

void DesktopLinks::open(const std::string& url) {
    calls_.add("links.open " + url);
    reap();
    std::string why;
    const std::string target = checked(url, &why);
    if (target.empty()) {
        log_.line("links: refused \"" + url + "\": " + why);
        return;
    }

    // The opener reads nothing from the game: its input is /dev/null, and it starts
    // with no signal blocked whatever the game's threads have blocked.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    // A signal the game ignores would stay ignored in the new program. With SIGCHLD ignored, the
    // opener could not collect the exit status of its own children.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Without these flags the mask and the default set given above have no effect.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv{const_cast<char*>(opener_.c_str()), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = -1;
    // The result is the error number itself, not -1 with errno set, so it goes straight to
    // strerror. The opener is looked up in PATH when its name has no slash.
    const int rc = posix_spawnp(&pid, opener_.c_str(), &files, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        log_.line("links: cannot start " + opener_ + " for " + target + ": " + std::strerror(rc));
        if (on_notice)
            on_notice(rc == ENOENT ? "Cannot open " + target + ": " + opener_ +
                                         " is not installed (it comes with xdg-utils)"
                                   : "Cannot open " + target + ": " + opener_ + " does not start");
        return;
    }
    running_[pid] = target;
    log_.line(target == url ? "links: opening " + url + " with " + opener_
                            : "links: opening " + url + " as " + target + " with " + opener_);
}

void DesktopLinks::reap() {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        // Waiting for each known process id, not for any child, leaves other children of the game
        // to whoever started them.
        const pid_t r = ::waitpid(it->first, &status, WNOHANG);
        // Zero means the opener is still running; it and an interrupted wait are tried again at
        // the next reap.
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        if (r == it->first && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log_.line("links: " + opener_ + " could not open " + it->second + " (exit status " +
                      std::to_string(WEXITSTATUS(status)) + ")");
            if (on_notice) on_notice("Cannot open " + it->second + ": no browser was found to open it");
        }
        else if (r == it->first && WIFSIGNALED(status))
            log_.line("links: " + opener_ + " was stopped by signal " + std::to_string(WTERMSIG(status)) +
                      " opening " + it->second);
        // Other wait errors, such as no such child, also end here without a report, so a lost
        // entry is not retried forever. erase gives the next position, which is why the loop
        // header has no step.
        it = running_.erase(it);
    }
}

}  // namespace sw
