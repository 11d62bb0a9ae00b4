// What a desktop player is told and shown beyond the phone's own screens: notices
// after a save or a share, reminders handed to the desktop's notification service
// only when they fall due while the game runs, the data folder under an empty
// XDG_DATA_HOME, and the mouse wheel scrolling what a finger drags.
#include <gtest/gtest.h>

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
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* v = std::getenv(name);
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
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
        env.set("HOME", dir.path().c_str());
        share.on_notice = [this](const std::string& t) { notices.push_back(t); };
        media.on_notice = [this](const std::string& t) { notices.push_back(t); };
    }
};

TEST(DesktopNoticesTest, ASaveSaysWhereThePictureIsAndAShareWhatWentWhere) {
    Desk d;
    d.dir.write("Pictures/tallowfynch/SilkwardStudio/Design202661100.png", "png");
    d.media.scan("/tallowfynch/SilkwardStudio/Design202661100.png");
    ASSERT_EQ(d.notices.size(), 1u);
    EXPECT_EQ(d.notices[0], "Design saved as ~/Pictures/tallowfynch/SilkwardStudio/Design202661100.png");

    d.media.scan("/tallowfynch/SilkwardStudio/Design202661101.png");
    ASSERT_EQ(d.notices.size(), 2u);
    EXPECT_EQ(d.notices[1], "The design could not be written to ~/Pictures/tallowfynch/SilkwardStudio/Design202661101.png");

    d.dir.write("data/myhijab.png", whole_png("png"));
    d.share.share("Let's play!", "https://example.com/game", d.dir.file("data/myhijab.png"));
    ASSERT_EQ(d.notices.size(), 3u);
    EXPECT_EQ(d.notices[2],
              "Shared: the text and link are on the clipboard, ready to paste; the picture is "
              "~/Pictures/tallowfynch/SilkwardStudio/Shared-20260601-100000.png");
    d.share.share("Let's play!", "https://example.com/game", d.dir.file("data/gone.png"));
    EXPECT_EQ(d.notices.back(), "Not shared: the picture could not be saved (is the disk full?)");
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
    for (int i = 0; i < DesktopNotices::kShowFrames - 1; ++i) n.frame();
    EXPECT_EQ(n.text(), "Sound off (M turns it back on)");
    n.frame();
    EXPECT_EQ(n.text(), "");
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
        DesktopNotifications first(dir.path(), answers.outbox, log, calls);
        first.schedule(t0 - 60, "Salaam!", "Silkward Studio Has A Present", "daily_reward");
        first.schedule(t0 + 60, "Salaam!", "A later one", "daily_reward");
    }
    DesktopNotifications n(dir.path(), answers.outbox, log, calls);
    std::vector<std::string> shown;
    n.on_due_while_running = [&](const DesktopNotifications::Note& note) { shown.push_back(note.text); };
    n.poll(t0);
    EXPECT_EQ(answers.events.size(), 1u) << "the one due while the game was closed reaches the game";
    EXPECT_TRUE(shown.empty()) << "and is not shown on the desktop as well";
    n.poll(t0 + 59);
    EXPECT_TRUE(shown.empty());
    n.poll(t0 + 61);
    EXPECT_EQ(answers.events.size(), 2u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "A later one");
}

TEST(DesktopDataFolder, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    TempDir dir;
    EnvFor env;
    env.set("HOME", dir.path().c_str());
    for (const char* unset : {"", "relative/share"}) {
        env.set("XDG_DATA_HOME", unset);
        EXPECT_EQ(DesktopPlatform::default_data_dir(), dir.file(".local/share/tallowfynch/SilkwardStudio")) << unset;
    }
    env.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DesktopPlatform::default_data_dir(), dir.file(".local/share/tallowfynch/SilkwardStudio"));
    env.set("XDG_DATA_HOME", dir.file("xdg").c_str());
    EXPECT_EQ(DesktopPlatform::default_data_dir(), dir.file("xdg/tallowfynch/SilkwardStudio"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("xdg/tallowfynch/SilkwardStudio")));
}

}  // namespace
}  // namespace sw::test
