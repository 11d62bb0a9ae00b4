// What a desktop player is told and shown beyond the phone's own screens: notices
// after a save or a share, reminders handed to the desktop's notification service
// only when they fall due while the game runs, the data folder under an empty
// XDG_DATA_HOME, and the mouse wheel scrolling what a finger drags.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "desktop_support.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/notices.h"
#include "platform/desktop/overlay_kit.h"
#include "platform/desktop/share.h"
#include "platform/notifications.h"
#include "platform/sdcard.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Sets environment variables for one test and puts them back after it.
class EnvFor {
public:
    // Only the first call for a name records the old value, so a test may set HOME many times in a
    // loop and still get back what stood there before it began.
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* v = std::getenv(name);
            // An empty optional means the name was not set at all, which is kept apart from a name
            // set to "". The value is copied into a string because setenv may invalidate the
            // pointer getenv returned.
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        // A null value removes the variable, while "" leaves it set but empty; the data folder
        // test needs both.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvFor() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct Desk {
    // Members are built in this order and destroyed in reverse. The card, share and media objects
    // are handed the ones above them, so dir, log, calls and clock must stay first; env comes
    // last, so HOME is put back before dir goes.
    TempDir dir;
    KeptLog log;
    CallLog calls;
    FixedClock clock{make_local(2026, 6, 1, 10, 0, 0)};
    std::vector<std::string> notices;
    DesktopSdCard card{dir.file("Pictures"), log, calls};
    DesktopShare share{card, clock, [](const std::string&) { return true; }, log, calls};
    DesktopMediaScanner media{card, log, calls};
    EnvFor env;
    Desk() {
        // With HOME at the temporary folder, the expected notices can start with "~/" whatever
        // that folder is called on the machine.
        env.set("HOME", dir.path().c_str());
        // Both sources push into one list, so the tests see the order of notices across saves and
        // shares.
        share.on_notice = [this](const std::string& t) { notices.push_back(t); };
        media.on_notice = [this](const std::string& t) { notices.push_back(t); };
    }
};

TEST(DesktopNoticesTest, ASaveSaysWhereThePictureIsAndAShareWhatWentWhere) {
    Desk d;
    // The scanned path starts with a slash but is taken from the card's root, here the Pictures
    // folder, so the file has to be put there first.
    d.dir.write("Pictures/tallowfynch/SilkwardStudio/Design202661100.png", "png");
    d.media.scan("/tallowfynch/SilkwardStudio/Design202661100.png");
    ASSERT_EQ(d.notices.size(), 1u);
    EXPECT_EQ(d.notices[0], "Design saved as ~/Pictures/tallowfynch/SilkwardStudio/Design202661100.png");

    // No file was written under this name, so the scan finds nothing and the notice reports a
    // failed save.
    d.media.scan("/tallowfynch/SilkwardStudio/Design202661101.png");
    ASSERT_EQ(d.notices.size(), 2u);
    EXPECT_EQ(d.notices[1], "The design could not be written to ~/Pictures/tallowfynch/SilkwardStudio/Design202661101.png");

    d.dir.write("data/myhijab.png", whole_png("png"));
    // The picture's new name comes from the fixed clock: 1 June 2026 at 10:00:00 gives
    // Shared-20260601-100000.png.
    d.share.share("Let's play!", "https://example.com/game", d.dir.file("data/myhijab.png"));
    ASSERT_EQ(d.notices.size(), 3u);
    EXPECT_EQ(d.notices[2],
              "Shared: the text and link are on the clipboard, ready to paste; the picture is "
              "~/Pictures/tallowfynch/SilkwardStudio/Shared-20260601-100000.png");
    // The source picture does not exist, so no copy can be made, and the notice must not claim
    // that anything was shared.
    d.share.share("Let's play!", "https://example.com/game", d.dir.file("data/gone.png"));
    EXPECT_EQ(d.notices.back(), "Not shared: the picture could not be saved (is the disk full?)");
}

TEST(DesktopNoticesTest, ANoticeNamesWhereTheFileReallyIs) {
    TempDir dir;
    EnvFor env;
    // Relative paths are expected to come out absolute, so the expected texts are built from the
    // folder the test happens to run in.
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        const char* home;
        std::string path, says;
    };
    // "~" may replace only a whole leading folder: /home/some is a prefix of the text
    // /home/someone/Pictures but not a parent folder of it. A trailing slash on HOME makes no
    // difference. The last case also drops "." and "..", so Pictures/./x/../a.png becomes
    // Pictures/a.png.
    const Case cases[] = {
        {"/home/someone", "/home/someone/Pictures/a.png", "~/Pictures/a.png"},
        {"/home/someone/", "/home/someone/Pictures/a.png", "~/Pictures/a.png"},
        {"/home/some", "/home/someone/Pictures/a.png", "/home/someone/Pictures/a.png"},
        {"relhome", "relhome/Pictures/a.png", cwd + "/relhome/Pictures/a.png"},  // never "~" for a relative HOME
        {"relhome", "/root/Pictures/a.png", "/root/Pictures/a.png"},
        {"", "Pictures/./x/../a.png", cwd + "/Pictures/a.png"},
    };
    for (const Case& c : cases) {
        env.set("HOME", c.home);
        EXPECT_EQ(tidy_path(c.path), c.says) << "HOME=" << c.home << " " << c.path;
    }
}

TEST(DesktopNoticesTest, ALongPathStaysInsideTheNoticeAndTheNoticeInsideTheWindow) {
    KeptLog log;
    CallLog calls;
    desktop::OverlayKit kit;
    // Without a font there would be no text to look for, so the test stops here and not at a
    // puzzling pixel count.
    ASSERT_TRUE(kit.has_font());
    DesktopNotices n{log, calls, kit};
    n.show("Design saved as /home/someone-with-a-long-name/Pictures/tallowfynch/SilkwardStudio/"
           "Design20261225_101500.png");
    // One notice object draws at all three sizes, so the box has to be fitted to the size given to
    // draw and not to the one used before.
    for (const auto& [w, h] : {std::pair{391, 652}, std::pair{240, 400}, std::pair{1102, 1836}}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        // Mid grey, 128, lies between the two limits used below: under 60 counts as box and over
        // 200 as text, so the background is taken for neither.
        SDL_SetRenderDrawColor(r, 128, 128, 128, 255);
        SDL_RenderClear(r);
        n.draw(r, w, h);
        // SDL may queue drawing commands; presenting makes sure they have reached the surface
        // before its pixels are read.
        SDL_RenderPresent(r);
        // The pitch is in bytes and a pixel takes four, so a row is pitch / 4 pixels long. The
        // mask keeps the blue byte, which is enough for telling greys apart.
        auto at = [&](int x, int y) { return static_cast<const Uint32*>(surface->pixels)[size_t(y) * (surface->pitch / 4) + size_t(x)] & 0xFF; };
        // The box is dark, the text light, the game mid grey around them.
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) < 60) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GE(right, 0) << w << "x" << h << ": no box";
        EXPECT_GT(left, 0) << w << "x" << h;
        EXPECT_LT(right, w - 1) << w << "x" << h;
        EXPECT_GT(top, 0) << w << "x" << h;
        EXPECT_LT(bottom, h - 1) << w << "x" << h;
        int light = 0, outside = 0;
        // This needs a second pass because the box's bounds are known only after the first. The
        // comma puts both counts under the same if, so outside counts light pixels only.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) > 200) ++light, outside += x < left || x > right || y < top || y > bottom;
        EXPECT_GT(light, 30) << w << "x" << h << ": the text is drawn";
        EXPECT_EQ(outside, 0) << w << "x" << h << ": text outside the box";
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
}

TEST(DesktopNoticesTest, ANoticeStaysAFewSecondsAndChangesTheOverlaysLook) {
    KeptLog log;
    CallLog calls;
    desktop::OverlayKit kit;
    DesktopNotices n{log, calls, kit};
    const auto before = n.look();
    n.show("Sound off (M turns it back on)");
    EXPECT_NE(n.look(), before);
    EXPECT_TRUE(calls.contains("notice Sound off"));
    // Time is counted in calls to frame: after kShowFrames - 1 of them the text still stands, and
    // the next one clears it.
    for (int i = 0; i < DesktopNotices::kShowFrames - 1; ++i) n.frame();
    EXPECT_EQ(n.text(), "Sound off (M turns it back on)");
    n.frame();
    EXPECT_EQ(n.text(), "");
    // Taken once the notice has gone, so a difference after pausing can come only from the pause.
    const auto gone = n.look();
    n.set_paused(true);
    EXPECT_NE(n.look(), gone) << "the pause veil is drawn";
}

TEST(DesktopNotifyServiceTest, OnlyRemindersFallingDueWhileTheGameRunsGoToTheDesktop) {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    Answers answers;
    const double t0 = make_local(2026, 6, 1, 10, 0, 0);
    {
        // This object plays the game's earlier run. It ends before the next one opens the same
        // folder, so the reminders have to survive in that folder.
        DesktopNotifications first(dir.path(), answers.outbox, log, calls);
        // One reminder falls due a minute before the second run starts and the other a minute into
        // it.
        first.schedule(t0 - 60, "Salaam!", "Silkward Studio Has A Present", "daily_reward");
        first.schedule(t0 + 60, "Salaam!", "A later one", "daily_reward");
    }
    DesktopNotifications n(dir.path(), answers.outbox, log, calls);
    std::vector<std::string> shown;
    n.on_due_while_running = [&](const DesktopNotifications::Note& note) { shown.push_back(note.text); };
    // The first poll hands over what fell due in between: the game gets its event, but the desktop
    // callback must stay silent.
    n.poll(t0);
    EXPECT_EQ(answers.events.size(), 1u) << "the one due while the game was closed reaches the game";
    EXPECT_TRUE(shown.empty()) << "and is not shown on the desktop as well";
    n.poll(t0 + 59);
    EXPECT_TRUE(shown.empty());
    // The second reminder is due at t0 + 60; the polls at 59 and 61 seconds stand on either side
    // of it. Falling due during the run, it goes both to the game and to the callback.
    n.poll(t0 + 61);
    EXPECT_EQ(answers.events.size(), 2u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "A later one");
}

TEST(DesktopDataFolder, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    TempDir dir;
    EnvFor env;
    env.set("HOME", dir.path().c_str());
    // Both values fall back to .local/share under HOME, just as when the variable is missing.
    for (const char* unset : {"", "relative/share"}) {
        env.set("XDG_DATA_HOME", unset);
        EXPECT_EQ(DesktopPlatform::default_data_dir(), dir.file(".local/share/tallowfynch/SilkwardStudio")) << unset;
    }
    env.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DesktopPlatform::default_data_dir(), dir.file(".local/share/tallowfynch/SilkwardStudio"));
    env.set("XDG_DATA_HOME", dir.file("xdg").c_str());
    EXPECT_EQ(DesktopPlatform::default_data_dir(), dir.file("xdg/tallowfynch/SilkwardStudio"));
    // Nothing in the test makes this folder, so asking for the path has to create it too.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("xdg/tallowfynch/SilkwardStudio")));
}

TEST(DesktopNotices, LongPathsWrapInsideTheBoxBreakingAfterASlash) {
    desktop::OverlayKit kit;
    ASSERT_TRUE(kit.has_font());
    const std::string path = "/home/someone/Pictures/tallowfynch/SilkwardStudio/Design20261225_101500.png";
    struct Case {
        std::string text;
        int width;
        bool at_slashes;  // every broken line of the path ends in '/'
    };
    // The W's and the two-byte letters offer no space or slash to break at, so they have to be cut
    // inside the word, though never inside a letter.
    const Case cases[] = {
        {"Design saved as " + path, 220, true},
        {"Design saved as " + path, 120, false},  // a part between two slashes is wider still
        {"Shared: the text is on the clipboard, the picture is " + path, 300, true},
        {std::string(80, 'W'), 150, false},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 40, false},
        {"Sound off (M turns it back on)", 400, true},
    };
    for (const Case& c : cases) {
        // The same 15 goes to wrap and to text_width, so the widths are compared like with like.
        const auto lines = kit.wrap(c.text, c.width, 15);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(kit.text_width(line, 15), c.width) << "\"" << line << "\" leaves a box " << c.width << " wide";
            ASSERT_FALSE(line.empty()) << c.text;
            // A UTF-8 byte of the form 10xxxxxx continues a character. In C3 A9, A9 & C0 gives 80,
            // so a line starting with A9 would have lost its first half.
            EXPECT_NE(static_cast<unsigned char>(line[0]) & 0xC0, 0x80) << "a character is never cut: " << line;
            joined += line;
        }
        // Spaces are taken out on both sides, so it does not matter whether a break keeps or drops
        // the space it falls on.
        std::string words = c.text;
        words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, words) << "nothing lost or added";
        if (!c.at_slashes) continue;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            // The break lies within the path only if both lines hold a slash. A break between the
            // words before it, or ahead of a last piece with no slash, is not held to the rule.
            if (lines[i].find('/') != std::string::npos && lines[i + 1].find('/') != std::string::npos) {
                EXPECT_EQ(lines[i].back(), '/') << "a path breaks after a folder: " << lines[i];
            }
        }
    }
    EXPECT_EQ(kit.wrap("Sound off (M turns it back on)", 400, 15).size(), 1u) << "a short notice stays one line";
}

}  // namespace
}  // namespace sw::test
