// Links on the desktop, opened through a stand-in opener: a small script that writes
// the arguments it was started with to a file, as xdg-open would receive them.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "desktop_support.h"
#include "platform/links.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// A stand-in for xdg-open that records its argument count and arguments, one a line.
struct StandIn {
    TempDir dir;
    // Both paths come from dir, so they must be declared below it; members are initialised in that
    // order.
    std::string script = dir.file("opener.sh");
    std::string record = dir.file("argv.txt");
    StandIn() {
        // Prints the argument count first and then each argument with printf, as echo may alter
        // backslashes in some shells. >> appends, so a second start would show as a second record.
        dir.write("opener.sh", "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '" +
                                   record + "'\n");
        ::chmod(script.c_str(), 0755);
    }
    std::string recorded() const { return dir.read("argv.txt"); }
};

// Children of this process that have finished but were never collected.
int zombies() {
    int n = 0;
    DIR* proc = ::opendir("/proc");
    // -1 cannot pass for the expected count of 0.
    if (!proc) return -1;
    while (dirent* d = ::readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + d->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The command name stands in parentheses and may itself hold spaces or a closing one, so
        // the fields are read from the last one on. From "1234 (a) b) Z 77" the scan takes state Z
        // and parent 77.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == ::getpid() && state == 'Z')
            ++n;
    }
    ::closedir(proc);
    return n;
}

// Lets the started openers run to their end, collecting them as the game's frames do.
void finish(DesktopLinks& links) {
    // At most 1000 waits of 10 ms, about ten seconds: a stuck opener makes a later check fail
    // instead of hanging the test.
    for (int i = 0; i < 1000 && !links.running().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        links.reap();
    }
}

TEST(DesktopLinks, TheGamesLinksReachTheOpenerAsOneArgumentStoreLinksAsTheirWebPages) {
    struct Case {
        const char* link;
        const char* opened;
    };
    // A market link becomes the store's web address: details keeps its id, while search keeps its
    // query and gains &c=apps. Web links pass unchanged.
    const Case cases[] = {
        {"https://www.facebook.com/tallowfynch", "https://www.facebook.com/tallowfynch"},
        {"http://tallowfynch.com/silkward?from=game&x=1#top", "http://tallowfynch.com/silkward?from=game&x=1#top"},
        {"market://details?id=com.tallowfynch.silkwardstudio",
         "https://play.google.com/store/apps/details?id=com.tallowfynch.silkwardstudio"},
        {"market://details?id=com.tallowfynch.silkwardstudio.free",
         "https://play.google.com/store/apps/details?id=com.tallowfynch.silkwardstudio.free"},
        {"market://search?q=pub:tallowfynch", "https://play.google.com/store/search?q=pub:tallowfynch&c=apps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        StandIn opener;
        KeptLog log;
        CallLog calls;
        DesktopLinks links(log, calls, opener.script);
        links.open(c.link);
        EXPECT_EQ(links.running().size(), 1u) << "the game does not wait for the opener";
        finish(links);
        EXPECT_TRUE(links.running().empty());
        // The leading 1 is the argument count. A shell would end the command at an unquoted &, so
        // one whole argument shows that the link was not parsed on its way.
        EXPECT_EQ(opener.recorded(), std::string("1\n") + c.opened + "\n");
        EXPECT_EQ(calls.lines(), std::vector<std::string>{std::string("links.open ") + c.link});
        EXPECT_NE(log.with(std::string("opening ") + c.link), "");
        EXPECT_EQ(zombies(), 0);
    }
}

TEST(DesktopLinks, AnythingButTheGamesKindsOfLinkIsRefusedAndNothingIsStarted) {
    // The reasons differ: other schemes, a capitalised scheme, no host, a leading dash that an
    // opener could take for an option, characters with a meaning to a shell, control characters,
    // and market links with a wrong action, a wrong parameter or an empty id.
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/a",
        "HTTPS://example.com",
        "https://",
        "https:///etc/passwd",
        "-https://example.com",
        "https://example.com/a b",
        "https://example.com/\"quoted\"",
        "https://example.com/it's",
        "https://example.com/;rm -rf ~",
        "https://example.com/$(id)",
        "https://example.com/`id`",
        "https://example.com/a|b",
        "https://example.com/a>b",
        "https://example.com/a\\b",
        "https://example.com/\n--help",
        "https://example.com/\x01",
        "market://dev?id=tallowfynch",
        "market://details?id=",
        "market://details?q=x",
        "market://search?id=x",
    };
    StandIn opener;
    KeptLog log;
    CallLog calls;
    DesktopLinks links(log, calls, opener.script);
    for (const char* link : refused) {
        SCOPED_TRACE(link);
        log.lines.clear();
        links.open(link);
        EXPECT_TRUE(links.running().empty());
        EXPECT_NE(log.with(std::string("links: refused \"") + link + "\""), "");
    }
    EXPECT_EQ(calls.count("links.open "), int(std::size(refused))) << "every open is in the call log";
    // The script creates this file when it runs, so its absence shows that no refused link got as
    // far as starting it.
    EXPECT_FALSE(std::filesystem::exists(opener.record)) << "the opener never ran";
}

TEST(DesktopLinks, TheOpenerComesFromTheEnvironmentAndAMissingOneIsLogged) {
    StandIn opener;
    KeptLog log;
    CallLog calls;
    const char* before = std::getenv("SILKWARD_OPENER");
    // A copy, because setenv may invalidate the pointer; before is later tested for null and not
    // read through.
    const std::string saved = before ? before : "";
    setenv("SILKWARD_OPENER", opener.script.c_str(), 1);
    {
        // Without a third argument the opener is chosen from the environment, so the variable has
        // to be set before the object is built.
        DesktopLinks links(log, calls);
        EXPECT_EQ(links.opener(), opener.script);
        links.open("https://example.com/a");
        finish(links);
        EXPECT_EQ(opener.recorded(), "1\nhttps://example.com/a\n");
    }
    setenv("SILKWARD_OPENER", opener.dir.file("no-such-opener").c_str(), 1);
    {
        DesktopLinks links(log, calls);
        std::vector<std::string> notices;
        links.on_notice = [&](const std::string& t) { notices.push_back(t); };
        links.open("https://example.com/b");
        // A start that fails leaves nothing running, so there is nothing to reap and the notice
        // comes from open itself.
        EXPECT_TRUE(links.running().empty());
        EXPECT_NE(log.with("cannot start " + opener.dir.file("no-such-opener")), "");
        ASSERT_EQ(notices.size(), 1u) << "the player is told";
        EXPECT_EQ(notices[0], "Cannot open https://example.com/b: " + opener.dir.file("no-such-opener") +
                                  " is not installed (it comes with xdg-utils)");
    }
    unsetenv("SILKWARD_OPENER");
    // Only the name is asked for; nothing is opened with the real xdg-open.
    EXPECT_EQ(DesktopLinks(log, calls).opener(), "xdg-open");
    if (before) setenv("SILKWARD_OPENER", saved.c_str(), 1);
}

TEST(DesktopLinks, AnOpenerThatFailsIsCollectedAndReported) {
    TempDir dir;
    dir.write("fail.sh", "#!/bin/sh\nexit 4\n");
    ::chmod(dir.file("fail.sh").c_str(), 0755);
    KeptLog log;
    CallLog calls;
    DesktopLinks links(log, calls, dir.file("fail.sh"));
    std::vector<std::string> notices;
    links.on_notice = [&](const std::string& t) { notices.push_back(t); };
    // This opener starts normally, so its failure shows only in the exit status that finish
    // collects. The notice differs from the one for a missing opener.
    links.open("https://example.com/");
    finish(links);
    EXPECT_NE(log.with("exit status 4"), "");
    EXPECT_EQ(notices, std::vector<std::string>{"Cannot open https://example.com/: no browser was found to open it"});
    EXPECT_EQ(zombies(), 0);
}

}  // namespace
}  // namespace sw::test
