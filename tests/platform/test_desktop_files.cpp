// The desktop services that keep files: reminders in the data folder, the SD card in
// the pictures folder, shared images and the analytics log. All on real files in a
// temporary folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "desktop_support.h"
#include "platform/desktop/analytics.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/share.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/render/png.h"
#include "platform/notifications.h"
#include "platform/sdcard.h"
#include "state/faults.h"
#include "support/harness.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// A fixed local time that the tests count from in seconds: kNoon + 300 is 12:05. poll takes the
// time as an argument, so a day can pass in a test without waiting.
const double kNoon = make_local(2026, 6, 1, 12, 0, 0);

// One data folder across several runs of the game. Each start reads the same files with a new
// object, while the logs and the answers carry on from run to run. notes is declared last, so it
// is destroyed before the objects it was built with.
struct Reminders {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    Answers answers;
    std::unique_ptr<DesktopNotifications> notes;
    // Starts the game (again): the reminders are read from the data folder.
    DesktopNotifications& start() {
        // The old object must be gone first: make_unique alone would build the second while the
        // first still lived on the same file. A reference from an earlier start dangles from here
        // on.
        notes.reset();
        notes = std::make_unique<DesktopNotifications>(dir.path(), answers.outbox, log, calls);
        return *notes;
    }
    std::string file() const { return dir.file(DesktopNotifications::kFile); }
};

TEST(DesktopNotifications, AReminderWaitsOnDiskAndIsDeliveredAtTheNextStartOnce) {
    Reminders r;
    // The fraction 0.125 is exact in binary, so the time can be compared with == after its trip
    // through the file. A format that rounded to whole seconds would lose it.
    const double tomorrow = add_day(kNoon) + 0.125;
    // The file keeps one reminder a line with tabs between its fields, so the tab and the newline
    // in this text have to be escaped on the way out and restored on the way in.
    r.start().schedule(tomorrow, "Silkward Studio", "Your daily gift\tis ready!\nCome back", "daily_reward");
    EXPECT_TRUE(r.calls.contains("notify.schedule "));
    r.notes->poll(kNoon);
    EXPECT_TRUE(r.answers.events.empty()) << "not due yet";
    ASSERT_TRUE(fs::exists(r.file()));

    // The game closes; the next start, a day later, finds the reminder exactly as it was.
    DesktopNotifications& again = r.start();
    ASSERT_EQ(again.pending().size(), 1u);
    EXPECT_EQ(again.pending()[0].when, tomorrow);
    EXPECT_EQ(again.pending()[0].text, "Your daily gift\tis ready!\nCome back");
    again.poll(tomorrow + 60);
    ASSERT_EQ(r.answers.events.size(), 1u);
    const AsyncEvent& e = r.answers.events[0];
    EXPECT_EQ(e.kind, AsyncEvent::Kind::Notification);
    EXPECT_EQ(e.field("type"), "local");
    EXPECT_EQ(e.field("status"), "1");
    EXPECT_EQ(e.field("data"), "daily_reward");

    // Delivered is gone, from memory and from the file.
    again.poll(tomorrow + 120);
    EXPECT_EQ(r.answers.events.size(), 1u);
    EXPECT_TRUE(r.start().pending().empty());
}

// Scheduled 300, 100 and 9000 seconds after noon, in that order. The poll at 99 delivers nothing;
// the one at 500 takes 100 and then 300, so the order comes from the times and not from the calls.
TEST(DesktopNotifications, WhileRunningOnlyWhatIsDueIsDeliveredInTimeOrder) {
    Reminders r;
    DesktopNotifications& n = r.start();
    n.schedule(kNoon + 300, "b", "second", "later");
    n.schedule(kNoon + 100, "a", "first", "sooner");
    n.schedule(kNoon + 9000, "c", "third", "much_later");
    n.poll(kNoon + 99);
    EXPECT_TRUE(r.answers.events.empty());
    n.poll(kNoon + 500);
    ASSERT_EQ(r.answers.events.size(), 2u);
    EXPECT_EQ(r.answers.events[0].field("data"), "sooner");
    EXPECT_EQ(r.answers.events[1].field("data"), "later");
    // start replaces the object, so n must not be used after this line; the next check goes
    // through r.notes.
    ASSERT_EQ(r.start().pending().size(), 1u) << "the file keeps only the one not yet due";
    EXPECT_EQ(r.notes->pending()[0].data, "much_later");
}

TEST(DesktopNotifications, ADamagedFileKeepsItsGoodRemindersAndIsMovedAsideNotLost) {
    // good1 was due ten seconds before noon and good2 is due fifty after, so the poll at noon
    // delivers one reminder wherever good1 survived and leaves good2 pending.
    const std::string good1 = DesktopNotifications::encode({{kNoon - 10, "Gift", "ready", "daily_reward"}});
    const std::string good2 = DesktopNotifications::encode({{kNoon + 50, "Gift", "tomorrow", "later_one"}});
    struct Case {
        const char* name;
        std::string text;
        size_t kept;
    };
    // kept is the number of readable reminders. Mixed has four bad lines between two good ones: a
    // letter in the time, too few fields, an unknown escape and a time that is not a number. Cut
    // short ends inside its third field, so just good1 counts. The binary text states its length,
    // 9, because its first byte is a zero that would otherwise end the string.
    const Case cases[] = {
        {"garbage", "this is not a reminder file at all\n", 0},
        {"binary", std::string("\x00\x01\xff\xfe\t\t\t\n\x7f", 9), 0},
        {"mixed", good1 + "12x\ta\tb\tc\n" + "1000\tonly two\n" + "1000\ta\tb\\q\tc\n" + "nan\ta\tb\tc\n" + good2, 2},
        {"cut short", good1 + "1782900000.5\tGift\tread", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reminders r;
        r.dir.write(DesktopNotifications::kFile, c.text);
        DesktopNotifications& n = r.start();
        EXPECT_EQ(n.pending().size(), c.kept);
        EXPECT_NE(r.log.with("is damaged"), "") << "the player's log says what went wrong";
        EXPECT_EQ(r.dir.read(std::string(DesktopNotifications::kFile) + ".bad"), c.text) << "the old file, kept whole";
        EXPECT_NE(r.log.with(".bad"), "");
        // The good ones live on in a clean file, and the next start reads it quietly.
        r.log.lines.clear();
        // This start destroys the object n refers to. The log was just emptied, so a complaint
        // found now can only come from reading the rewritten file.
        EXPECT_EQ(r.start().pending().size(), c.kept);
        EXPECT_EQ(r.log.with("damaged"), "");
        r.notes->poll(kNoon);
        EXPECT_EQ(r.answers.events.size(), c.kept ? 1u : 0u) << "the good reminder that is due still arrives";
    }
}

TEST(DesktopNotifications, ASecondDamagedFileDoesNotOverwriteTheFirst) {
    Reminders r;
    r.dir.write(DesktopNotifications::kFile, "first damage\n");
    r.start();
    r.dir.write(DesktopNotifications::kFile, "second damage\n");
    r.start();
    const std::string aside = std::string(DesktopNotifications::kFile) + ".bad";
    EXPECT_EQ(r.dir.read(aside), "first damage\n");
    EXPECT_EQ(r.dir.read(aside + ".2"), "second damage\n");
}

// Comparisons with NaN are false and infinity is never reached, so a reminder with either time
// could not come due and would stay in the file for good. The calls are recorded all the same:
// three calls, one reminder kept.
TEST(DesktopNotifications, AReminderWithoutARealTimeIsRefusedAndTheFileIsUntouched) {
    Reminders r;
    DesktopNotifications& n = r.start();
    n.schedule(kNoon, "ok", "ok", "daily_reward");
    const std::string before = r.dir.read(DesktopNotifications::kFile);
    n.schedule(std::nan(""), "bad", "bad", "x");
    n.schedule(INFINITY, "bad", "bad", "x");
    EXPECT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(r.dir.read(DesktopNotifications::kFile), before);
    EXPECT_NE(r.log.with("without a real time"), "");
    EXPECT_EQ(r.calls.count("notify.schedule "), 3) << "every call is in the call log";
}

// A reminders file the disk would not give is left where it is, and the reminders
// scheduled meanwhile join it once it reads again; none is dropped.
TEST(DesktopNotifications, AFileThatCannotBeReadIsNeitherMovedAsideNorWrittenOver) {
    Reminders r;
    const std::string before = DesktopNotifications::encode({{4.0e9, "Later", "one", "daily_reward"}});
    r.dir.write(DesktopNotifications::kFile, before);
    {
        // Reads of the reminders file fail with EIO while this object lives. The closing brace
        // ends the fault, so the schedule after it is the first to meet a readable file.
        FailingCall failing(FailingCall::Op::Read, 1, EIO, true, DesktopNotifications::kFile);
        r.start();
        EXPECT_TRUE(r.notes->pending().empty());
        // Kept in memory alone: writing now would replace a file whose contents are unknown, and
        // the reminder stored there would be lost.
        r.notes->schedule(5.0e9, "Even later", "two", "daily_reward");
        EXPECT_EQ(r.dir.read(DesktopNotifications::kFile), before);
        EXPECT_EQ(files_in(r.dir.path()), std::vector<std::string>{DesktopNotifications::kFile});
        EXPECT_NE(r.log.with("cannot read"), "");
    }
    // This call brings three sources together: the reminder in the file, the one held since the
    // failure and the new one. They end in that order, which is also the order of their times.
    r.notes->schedule(6.0e9, "Latest", "three", "daily_reward");
    std::vector<std::string> bad;
    // Decoded from the file itself instead of asking pending(), so the check covers what the next
    // start would find.
    const auto kept = DesktopNotifications::decode(r.dir.read(DesktopNotifications::kFile), bad);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].title, "Later");
    EXPECT_EQ(kept[1].title, "Even later");
    EXPECT_EQ(kept[2].title, "Latest");
}

TEST(DesktopPlatform, RemindersThatCameDueWhileClosedReachTheGameOnItsFirstFrames) {
    TempDir dir;
    // Stored before the platform exists, as if left by an earlier run. 1000.5 falls within the
    // first hour of 1970 UTC and 4.0e9 in 2096, so the machine's real clock lies between the two
    // and just one is due.
    dir.write("data/" + std::string(DesktopNotifications::kFile),
              DesktopNotifications::encode({{1000.5, "Gift", "ready", "daily_reward"},
                                            {4.0e9, "Far", "future", "not_yet"}}));
    DesktopPlatform desktop(dir.file("data"), dir.file("pictures"));
    std::vector<AsyncEvent> got;
    desktop.frame();  // before the game has said where answers go: they wait
    desktop.set_sink([&](AsyncEvent e) { got.push_back(std::move(e)); });
    // The waiting event is handed over inside set_sink, without another frame.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].field("data"), "daily_reward");
    desktop.frame();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(desktop.platform().device->os(), OsType::Linux);
    EXPECT_EQ(desktop.platform().device->display_width(), 1080) << "no window: a phone-sized display";
    EXPECT_EQ(dir.read("data/" + std::string(DesktopNotifications::kFile)).find("daily_reward"), std::string::npos);
    EXPECT_NE(dir.read("data/" + std::string(DesktopNotifications::kFile)).find("not_yet"), std::string::npos);
}

// The real game on the desktop's services: the reminder's gift is made due and stored
// before the reminder leaves its file. When the disk takes nothing, the reminder is
// there again at the next start and makes the gift due then.
TEST(DesktopPlatform, ADueReminderIsConsumedOnlyTogetherWithTheGiftItMakesDue) {
    for (const bool disk_full : {false, true}) {
        SCOPED_TRACE(disk_full ? "the disk is full" : "the disk takes it");
        TempDir dir;
        const std::string reminders = "data/" + std::string(DesktopNotifications::kFile);
        dir.write(reminders,
                  DesktopNotifications::encode({{1000.5, "Salaam!", "Silkward Studio Has A Present", "daily_reward"}}));
        // The next gift date is a day ahead and first is 0, so a first of 1 in this run points to
        // the reminder rather than to the date.
        const double tomorrow = add_day(SystemClock().now());
        dir.write("data/gamedata.ini", "[player]\nfirst=0\nnext_date=" + IniFile::format(tomorrow) + "\ncoins=7\n");
        SessionOptions o;
        o.data_dir = dir.file("data");
        o.pictures_dir = dir.file("pictures");
        o.pack_path = SILKWARD_TEST_PACK;
        {
            // Declared before the session and so destroyed after it: the disk is still full while
            // the session shuts down, and a save made on closing fails too.
            std::optional<DiskFull> full;
            if (disk_full) full.emplace();
            Session s(o, std::make_unique<DesktopPlatform>(o.data_dir, o.pictures_dir), nullptr);
            s.start();
            s.step(5);
            EXPECT_EQ(s.state().first, 1) << "the gift is due in this run either way";
        }
        IniFile save;
        save.open(dir.file("data/gamedata.ini"));
        // The fallback is 1, so a save that lost the key would count as stored and fail the
        // full-disk pass. That pass needs the old file intact, with first=0.
        const bool stored = save.read("player", "first", 1) == 1;
        EXPECT_EQ(stored, !disk_full);
        // Checks both directions: a reminder gone without a stored gift would lose the gift, and
        // one kept beside a stored gift would be delivered a second time.
        EXPECT_EQ(dir.read(reminders).find("daily_reward") == std::string::npos, stored)
            << "the reminder goes exactly when its gift is stored";

        // The disk works in both passes here. After a good save, first is read back from the file;
        // after the full disk, the reminder still in its file makes the gift due anew.
        Session again(o, std::make_unique<DesktopPlatform>(o.data_dir, o.pictures_dir), nullptr);
        again.start();
        again.step(5);
        EXPECT_EQ(again.state().first, 1) << "the next start finds the gift due";
    }
}

// The /sdcard prefix is swapped for the pictures folder, so /sdcard/a.b/c becomes Pictures/a.b/c
// in the temporary folder. An accepted path logs nothing; a refused one gives an empty string and
// a log line quoting it.
TEST(DesktopSdCard, CardPathsMapIntoThePicturesFolderAndEverythingElseIsRefused) {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    const std::string root = dir.file("Pictures");
    DesktopSdCard card(root, log, calls);
    struct Case {
        const char* path;
        const char* local;  // below the pictures folder; nullptr = refused
    };
    // The prefix has to end at a slash or at the end of the path, hence /sdcardx/a is refused. A
    // .. component is refused even in /sdcard/a/b/.., which would stay on the card, while dots
    // inside a name such as a.b are fine.
    const Case cases[] = {
        {"/sdcard", ""},
        {"/sdcard/tallowfynch/SilkwardStudio", "/tallowfynch/SilkwardStudio"},
        {"/sdcard/tallowfynch/SilkwardStudio/Design202435789.png", "/tallowfynch/SilkwardStudio/Design202435789.png"},
        {"/sdcard/a.b/c", "/a.b/c"},
        {"/sdcardx/a", nullptr},
        {"sdcard/a", nullptr},
        {"/mnt/sdcard/a", nullptr},
        {"/home/player/a", nullptr},
        {"", nullptr},
        {"/sdcard/..", nullptr},
        {"/sdcard/../etc", nullptr},
        {"/sdcard/a/../../b", nullptr},
        {"/sdcard/a/b/..", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        log.lines.clear();
        const std::string got = card.local_path(c.path);
        if (c.local) {
            EXPECT_EQ(got, root + c.local);
            EXPECT_TRUE(log.lines.empty());
        } else {
            EXPECT_EQ(got, "");
            EXPECT_NE(log.with(std::string("refused \"") + c.path + "\""), "");
        }
    }
}

TEST(DesktopSdCard, CreatingAFolderMakesItsParentsAndNothingOutsideTheCard) {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    DesktopSdCard card(dir.file("Pictures"), log, calls);  // not there yet, as on a fresh machine
    const std::string designs = "/sdcard/tallowfynch/SilkwardStudio";
    EXPECT_FALSE(card.exists(designs));
    // Not even the pictures folder is there yet, so one call has to make three levels.
    EXPECT_TRUE(card.create(designs));
    EXPECT_TRUE(fs::is_directory(dir.file("Pictures/tallowfynch/SilkwardStudio")));
    EXPECT_TRUE(card.exists(designs));
    EXPECT_TRUE(card.create(designs)) << "creating what is there is fine";

    // The folder above the card is writable, so the path check alone stops this. Likewise Pictures
    // exists by now, and a path resolved through .. would find it.
    EXPECT_FALSE(card.create("/sdcard/../escaped"));
    EXPECT_FALSE(card.exists("/sdcard/../Pictures"));
    EXPECT_FALSE(fs::exists(dir.file("escaped")));

    // A file standing where the folder should be: the creation fails, and says so.
    dir.write("Pictures/blocked", "a file");
    EXPECT_FALSE(card.create("/sdcard/blocked/inner"));
    EXPECT_NE(log.with("cannot create"), "");

    // One line for each call in order, with its outcome. A refused path and a blocked folder both
    // read failed here; the cause is in the other log.
    const std::vector<std::string> expected = {
        "sdcard.exists " + designs + " no",  "sdcard.create " + designs + " ok",
        "sdcard.exists " + designs + " yes", "sdcard.create " + designs + " ok",
        "sdcard.create /sdcard/../escaped failed", "sdcard.exists /sdcard/../Pictures no",
        "sdcard.create /sdcard/blocked/inner failed"};
    EXPECT_EQ(calls.lines(), expected);
}

// The sources are added one at a time to show their rank: XDG_PICTURES_DIR wins over
// user-dirs.dirs, which wins over Pictures under HOME.
TEST(DesktopSdCard, ThePicturesFolderComesFromTheEnvironmentTheUserSettingsOrHome) {
    TempDir dir;
    // Copies the value, since a later setenv may invalidate the pointer from getenv, and keeps
    // unset apart from empty so that each can be put back as it was.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return std::make_pair(std::string(name), v ? std::optional<std::string>(v) : std::nullopt);
    };
    const auto saved = {keep("XDG_PICTURES_DIR"), keep("XDG_CONFIG_HOME"), keep("HOME")};
    // HOME and the settings folder point into the temporary folder, so the real user's settings
    // have no say in the first checks.
    setenv("HOME", dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");

    EXPECT_EQ(DesktopPlatform::default_pictures_dir(), dir.file("Pictures"));
    dir.write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(DesktopPlatform::default_pictures_dir(), dir.file("Bilder"));
    setenv("XDG_PICTURES_DIR", "/srv/art", 1);
    EXPECT_EQ(DesktopPlatform::default_pictures_dir(), "/srv/art");

    // A HOME that is empty or relative is no home: the password database's is.
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    for (const char* home : {"", "relative/home"}) {
        setenv("HOME", home, 1);
        // rfind at position 0 tests for a prefix. Just the home folder is compared, as the rest
        // may follow the settings this user really has.
        EXPECT_EQ(DesktopPlatform::default_pictures_dir().rfind(std::string(pw->pw_dir), 0), 0u) << '"' << home << '"';
    }

    // The environment belongs to the whole process, so tests that run later would otherwise see
    // these values.
    for (const auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

// The clipboard and the clock are under the test's control; the files are real. Members are
// initialised in the order they are declared, so log, calls and clock must stand above the card
// and the share built from them.
struct Sharing {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    FixedClock clock{make_local(2026, 6, 1, 10, 0, 0)};
    std::vector<std::string> clipboard;
    bool has_clipboard = true;
    DesktopSdCard card{dir.file("Pictures"), log, calls};
    // The lambda reads has_clipboard at each call, so a test may change it after construction. It
    // captures this, so a Sharing must not be copied or moved.
    DesktopShare share{card, clock,
                       [this](const std::string& t) {
                           if (has_clipboard) clipboard.push_back(t);
                           return has_clipboard;
                       },
                       log, calls};
    std::string designs() const { return dir.file("Pictures/tallowfynch/SilkwardStudio"); }
};

TEST(DesktopShare, SharingPutsTheTextOnTheClipboardAndTheImageAmongTheSavedDesigns) {
    Sharing s;
    const std::string png = whole_png(std::string(3000, '\x42'));
    s.dir.write("data/myhijab.png", png);
    s.share.share("Let's play!", "https://example.com/game", s.dir.file("data/myhijab.png"));
    ASSERT_EQ(s.clipboard.size(), 1u);
    EXPECT_EQ(s.clipboard[0], "Let's play! https://example.com/game");
    // The name comes from the clock, which stands still at 10:00:00 on 1 June 2026. That is also
    // why the next share meets a name already taken.
    EXPECT_EQ(s.share.last_copy(), s.designs() + "/Shared-20260601-100000.png");
    EXPECT_EQ(s.dir.read("Pictures/tallowfynch/SilkwardStudio/Shared-20260601-100000.png"), png);

    // Shared again within the same second: a second file, the first one untouched.
    s.dir.write("data/myhijab.png", whole_png("another picture"));
    s.share.share("Again", "https://example.com/game", s.dir.file("data/myhijab.png"));
    EXPECT_EQ(s.share.last_copy(), s.designs() + "/Shared-20260601-100000-2.png");
    EXPECT_EQ(s.dir.read("Pictures/tallowfynch/SilkwardStudio/Shared-20260601-100000.png"), png);
    EXPECT_EQ(s.dir.read("Pictures/tallowfynch/SilkwardStudio/Shared-20260601-100000-2.png"),
              whole_png("another picture"));

    s.share.share_text("Play this game, it's fun! https://example.com/s");
    EXPECT_EQ(s.clipboard.back(), "Play this game, it's fun! https://example.com/s");
    EXPECT_EQ(s.calls.count("share.share "), 2);
    EXPECT_TRUE(s.calls.contains("share.text Play this game, it's fun! https://example.com/s"));
}

TEST(DesktopShare, WithoutAClipboardTheTextIsLoggedAndNothingBreaks) {
    Sharing s;
    s.has_clipboard = false;
    s.dir.write("data/myhijab.png", whole_png("picture"));
    s.share.share("Text", "https://example.com", s.dir.file("data/myhijab.png"));
    EXPECT_NE(s.log.with("no clipboard"), "");
    EXPECT_NE(s.log.with("Text https://example.com"), "") << "the text is still in the log for the player";
    // The picture does not depend on the clipboard: its copy is made all the same.
    EXPECT_EQ(s.share.last_copy(), s.designs() + "/Shared-20260601-100000.png");
}

// A picture the disk could not take whole (or at all) is never handed on: nothing
// goes on the clipboard, nothing among the designs, and the player is told.
TEST(DesktopShare, APictureThatIsNotWholeIsNeverShared) {
    struct Case {
        const char* name;
        std::function<void(Sharing&)> make;
    };
    // Each entry prepares one bad source. The torn picture begins like a real one and lacks its
    // end, so looking at the start alone would not find it out; the file of zeros has a plausible
    // size but no PNG signature.
    const Case cases[] = {
        {"missing", [](Sharing&) {}},
        {"torn part way",
         [](Sharing& s) { s.dir.write("data/myhijab.png", whole_png(std::string(40000, 'x')).substr(0, 40000)); }},
        {"not a PNG", [](Sharing& s) { s.dir.write("data/myhijab.png", std::string(40000, '\0')); }},
        {"a FIFO", [](Sharing& s) {
             // Opening a FIFO for reading normally blocks until someone opens it for writing, and
             // nobody does here. The share has to turn it down without waiting, or the test would
             // hang.
             fs::create_directories(s.dir.file("data"));
             ASSERT_EQ(mkfifo(s.dir.file("data/myhijab.png").c_str(), 0600), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sharing s;
        std::vector<std::string> notices;
        s.share.on_notice = [&](const std::string& t) { notices.push_back(t); };
        c.make(s);
        s.share.share("Text", "https://example.com", s.dir.file("data/myhijab.png"));
        EXPECT_EQ(s.share.last_copy(), "");
        EXPECT_TRUE(s.clipboard.empty());
        // The folder may or may not have been made. is_empty throws for a missing path, so exists
        // has to be asked first.
        EXPECT_TRUE(!fs::exists(s.designs()) || fs::is_empty(s.designs()));
        EXPECT_EQ(notices, std::vector<std::string>{"Not shared: the picture could not be saved (is the disk full?)"});
    }
}

TEST(DesktopMediaScanner, ANewImageIsNotedAtItsPlaceOnThisMachine) {
    Sharing s;
    DesktopMediaScanner media(s.card, s.log, s.calls);
    s.dir.write("Pictures/tallowfynch/SilkwardStudio/Design2026611000.png", "png");
    // scan takes its path without /sdcard in front, yet the card's rules hold: the log shows the
    // real place, and a path with .. is refused.
    media.scan("/tallowfynch/SilkwardStudio/Design2026611000.png");
    EXPECT_NE(s.log.with("new image " + s.designs() + "/Design2026611000.png"), "");
    EXPECT_TRUE(s.calls.contains("media.scan /tallowfynch/SilkwardStudio/Design2026611000.png"));
    media.scan("/../../etc/passwd");
    EXPECT_NE(s.log.with("media: refused \"/../../etc/passwd\""), "");
}

TEST(DesktopAnalytics, ReportsAreAppendedToALocalLogWithTheirTime) {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    FixedClock clock(make_local(2026, 6, 1, 10, 0, 0));
    {
        // The first object ends with its block, as when the game closes. The second must append to
        // the log it finds, not start it afresh.
        DesktopAnalytics a(dir.file("data"), clock, log, calls);
        a.init("UA-00000000-1", 0);
        a.screen_view("GameStart");
    }
    clock.set(make_local(2026, 6, 2, 9, 5, 7));
    DesktopAnalytics next_run(dir.file("data"), clock, log, calls);
    // A newline in a name becomes a space. Written as it is, it would begin a line of its own that
    // could pass for a separate report.
    next_run.screen_view("Game\nStart forged 1");
    EXPECT_EQ(dir.read("data/analytics.log"),
              "2026-06-01 10:00:00 init UA-00000000-1 0\n"
              "2026-06-01 10:00:00 screen_view GameStart\n"
              "2026-06-02 09:05:07 screen_view Game Start forged 1\n");
    EXPECT_TRUE(calls.contains("analytics.init UA-00000000-1 0"));
    EXPECT_EQ(calls.count("analytics.screen_view "), 2);
}

TEST(DesktopAnalytics, AnUnwritableDataFolderIsReportedOnceAndTheGameGoesOn) {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    FixedClock clock(kNoon);
    // No log can be opened below a path that is a file, so neither report can be written.
    dir.write("data", "a file where the data folder should be");
    DesktopAnalytics a(dir.file("data"), clock, log, calls);
    a.screen_view("GameStart");
    a.screen_view("GameStart");
    int complaints = 0;
    // rfind at position 0 matches a line's beginning alone, and the comparison adds 1 or 0.
    for (const auto& l : log.lines) complaints += l.rfind("analytics: cannot", 0) == 0;
    EXPECT_EQ(complaints, 1);
    EXPECT_EQ(calls.count("analytics.screen_view GameStart"), 2);
}

// The numbers go on rising and freed ones are not used again. Damage 1 is .bad and damage 2 is
// .bad.2; after six, .4, .5 and .6 are left. Reusing a freed name would hide which copy is the
// newest.
TEST(DesktopNotifications, OnlyTheThreeNewestDamagedFilesAreKept) {
    Reminders r;
    for (int i = 1; i <= 6; ++i) {
        r.dir.write(DesktopNotifications::kFile, "damage " + std::to_string(i) + "\n");
        r.start();
    }
    const std::string bad = std::string(DesktopNotifications::kFile) + ".bad";
    EXPECT_EQ(files_in(r.dir.path()), (std::vector<std::string>{DesktopNotifications::kFile, bad + ".4", bad + ".5", bad + ".6"}));
    EXPECT_EQ(r.dir.read(bad + ".4"), "damage 4\n");
    EXPECT_EQ(r.dir.read(bad + ".6"), "damage 6\n");
}

TEST(DesktopAnalytics, TheLogBecomesAnOldCopyAtItsSizeAndOnlyOneOldCopyIsKept) {
    TempDir dir;
    KeptLog log;
    CallLog calls;
    FixedClock clock(kNoon);
    // Built before the log is planted, so the size has to be taken from the file at each report
    // and not from a count kept since construction.
    DesktopAnalytics a(dir.file("data"), clock, log, calls);
    const std::string almost(size_t(DesktopAnalytics::kRotateAt - 1), 'a');
    dir.write("data/analytics.log", almost);
    // One byte short of the limit, the log takes this line in place and grows past kRotateAt. The
    // size is judged before a report is added, so the next report is the one that rotates.
    a.screen_view("GameStart");
    EXPECT_FALSE(fs::exists(dir.file("data/analytics.log.1"))) << "below the size it grows";
    const std::string full = dir.read("data/analytics.log");
    EXPECT_EQ(full, almost + "2026-06-01 12:00:00 screen_view GameStart\n");

    a.screen_view("GameStart");
    EXPECT_EQ(dir.read("data/analytics.log.1"), full);
    EXPECT_EQ(dir.read("data/analytics.log"), "2026-06-01 12:00:00 screen_view GameStart\n");

    // Exactly the limit is enough to rotate. The new old copy replaces the earlier one, and init
    // sets this off just as screen_view does.
    dir.write("data/analytics.log", std::string(size_t(DesktopAnalytics::kRotateAt), 'b'));
    a.init("UA-00000000-1", 0);
    EXPECT_EQ(dir.read("data/analytics.log.1"), std::string(size_t(DesktopAnalytics::kRotateAt), 'b'));
    EXPECT_EQ(files_in(dir.file("data")), (std::vector<std::string>{"analytics.log", "analytics.log.1"}));
}

TEST(DesktopFiles, AtomicWritesNeverFollowALinkPlantedAtATemporaryName) {
    TempDir dir;
    dir.write("precious.txt", "keep me");
    // A writer that simply opened reminders.txt.tmp for writing would go through the link and
    // destroy precious.txt.
    fs::create_symlink(dir.file("precious.txt"), dir.file("reminders.txt.tmp"));
    std::string why;
    ASSERT_TRUE(desktop::write_atomically(dir.file("reminders.txt"), "new reminders\n", &why)) << why;
    dir.write("picture.png", "a picture");
    fs::create_symlink(dir.file("precious.txt"), dir.file("copy.png.tmp"));
    std::string picture;
    ASSERT_TRUE(desktop::read_whole(dir.file("picture.png"), picture, &why)) << why;
    ASSERT_EQ(desktop::write_new({dir.file("copy.png")}, picture, &why), dir.file("copy.png")) << why;
    EXPECT_EQ(dir.read("precious.txt"), "keep me");
    EXPECT_EQ(dir.read("reminders.txt"), "new reminders\n");
    EXPECT_EQ(dir.read("copy.png"), "a picture");
    // Both planted links are still listed, so the writers did not remove them either.
    EXPECT_EQ(files_in(dir.path()),
              (std::vector<std::string>{"copy.png", "copy.png.tmp", "picture.png", "precious.txt", "reminders.txt",
                                        "reminders.txt.tmp"}))
        << "no temporary file of the writer is left";
}

// A link planted under the name of any file the game writes is replaced or refused,
// never written through; and what holds the player's data is the player's alone.
TEST(DesktopFiles, NoFileTheGameWritesFollowsALinkPlantedAtItsName) {
    // The test plants a link at planted, runs write and looks at what stands there. A mode other
    // than 0 means that a file took the link's place; 0 means that the link stayed.
    struct Case {
        const char* name;
        std::string planted;  // under the data folder "data" or the pictures folder "Pictures"
        std::function<void(Sharing&)> write;
        mode_t mode;  // of what is written (0 when nothing is)
    };
    const std::string designs = "Pictures/tallowfynch/SilkwardStudio/";
    const Case cases[] = {
        {"the save", "data/gamedata.ini",
         [](Sharing& s) {
             IniStorage storage(s.dir.file("data"));
             IniFile f = storage.open("gamedata.ini");
             f.write("player", "coins", 5);
             EXPECT_TRUE(f.close());
         },
         0600},
        {"the shared picture", "data/myhijab.png",
         [](Sharing& s) { EXPECT_TRUE(write_png(Pixmap(2, 2), s.dir.file("data/myhijab.png"))); }, 0600},
        {"the analytics log", "data/analytics.log",
         [](Sharing& s) {
             DesktopAnalytics a(s.dir.file("data"), s.clock, s.log, s.calls);
             a.init("UA-00000000-1", 0);
         },
         0},
        {"the reminders", "data/notifications.txt",
         [](Sharing& s) {
             Answers answers;
             DesktopNotifications n(s.dir.file("data"), answers.outbox, s.log, s.calls);
             n.schedule(kNoon, "Salaam!", "Silkward Studio Has A Present", "daily_reward");
         },
         0600},
        {"a shared copy", designs + "Shared-20260601-100000.png",
         [](Sharing& s) {
             s.dir.write("data/myhijab.png", whole_png("picture"));
             s.share.share("Text", "https://example.com", s.dir.file("data/myhijab.png"));
             // The link occupies the first name, so the copy moves on to -2 as it would for a real
             // file.
             EXPECT_EQ(s.share.last_copy(), s.designs() + "/Shared-20260601-100000-2.png");
         },
         0},
    };
    // umask can be read only by setting it, so the first call fetches the value and the second
    // puts it back.
    const mode_t mask = umask(022);
    umask(mask);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sharing s;
        s.dir.write("precious.txt", "the player's other file");
        fs::create_directories(fs::path(s.dir.file(c.planted)).parent_path());
        fs::create_symlink(s.dir.file("precious.txt"), s.dir.file(c.planted));
        c.write(s);
        EXPECT_EQ(s.dir.read("precious.txt"), "the player's other file");
        struct stat st{};
        // lstat looks at the link itself. stat would follow it and report on precious.txt.
        ASSERT_EQ(lstat(s.dir.file(c.planted).c_str(), &st), 0);
        if (c.mode) {
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is replaced by the file";
            EXPECT_EQ(st.st_mode & 0777, c.mode);
        } else {
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is left alone";
        }
        if (!s.share.last_copy().empty()) {
            // Reached just in the case that shared something. Unlike the 0600 files, the copy
            // follows the umask: with 022 it is 0666 & ~022 = 0644.
            ASSERT_EQ(stat(s.share.last_copy().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "a shared copy is a picture like the others";
        }
    }
}

}  // namespace
}  // namespace sw::test
