// The real game killed with SIGKILL in the middle of saving, again and again, at
// seeded random moments: every restart finds the save file whole (the old one or the
// new one, never empty or torn), the diamonds never fewer than before, and no more
// than one leftover temporary file.
//
// Each run plays the daily gift over and over (a reminder, the main menu again, the
// box, the prize), which writes the save file twice a round; the file carries a
// large section of padding so that every write takes a while. The kill comes a random
// few microseconds after the k-th temporary file appears, k random as well.
// SILKWARD_CRASH_KILLS sets the number of kills for a longer run.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/ini.h"
#include "state/faults.h"
#include "support/harness.h"

namespace sw::test {
namespace {

constexpr int kPadding = 20000;
constexpr const char* kTempPrefix = "gamedata.ini.tmp-";

int kills_wanted() {
    if (const char* v = std::getenv("SILKWARD_CRASH_KILLS")) return std::max(1, std::atoi(v));
#if defined(__SANITIZE_ADDRESS__)
    return 10;  // the game runs several times slower under the sanitizers
#else
    return 24;
#endif
}

std::string gift_rounds(int rounds) {
    std::string s = "wait 370\ntap 240 500\nwait 34\ntap 392 64\nwait 40\n";
    for (int i = 0; i < rounds; ++i)
        s += "notify daily_reward\nwait 2\ntap 210 150\nwait 40\nback\nwait 30\n"
             "tap 120 672\nwait 15\ntap 240 420\nwait 15\n";
    return s;
}

// Starts the game on the data folder; its output goes nowhere.
pid_t start_game(const std::string& data, const std::string& pictures, const std::string& script,
                 const std::string& dump = "", const std::string& clock = "") {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
        std::vector<const char*> args = {SILKWARD_BINARY, "--headless", "--data", data.c_str(), "--pictures",
                                         pictures.c_str(), "--script", script.c_str()};
        if (!dump.empty()) {
            args.push_back("--dump");
            args.push_back(dump.c_str());
        }
        if (!clock.empty()) {
            args.push_back("--clock");
            args.push_back(clock.c_str());
        }
        args.push_back(nullptr);
        execv(SILKWARD_BINARY, const_cast<char* const*>(args.data()));
        _exit(127);
    }
    return pid;
}

// Runs the game on the data folder and kills it a few microseconds after the k-th
// temporary save file appears; true if it died of the kill, false if it ran out of
// script first.
bool run_and_kill(int inotify, const std::string& data, const std::string& pictures, const std::string& script,
                  const std::string& clock, int kth, int delay_us) {
    char buf[4096];
    while (read(inotify, buf, sizeof buf) > 0) {
    }
    const pid_t pid = start_game(data, pictures, script, "", clock);
    EXPECT_GT(pid, 0);
    int temps = 0;
    bool killed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!killed) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // ran out of script first
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the game hangs";
            return false;
        }
        pollfd p{inotify, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = read(inotify, buf, sizeof buf);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            if (e->len && std::string(e->name).rfind(kTempPrefix, 0) == 0) ++temps;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
        if (temps >= kth) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct Whole {
    bool ok = false;
    std::string why;
    double coins = 0;
};

// Whether the save file is one the game wrote in full.
Whole check_whole(const std::string& path) {
    Whole w;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return w.why = "empty or missing", w;
    if (text.back() != '\n') return w.why = "cut off mid-line", w;
    IniFile f;
    f.load(text);
    if (f.text() != text) return w.why = "not a file the game writes", w;
    for (int i = 0; i < kPadding; i += 997)
        if (f.read("padding", "k" + std::to_string(i), -1) != i) return w.why = "padding lost", w;
    if (f.read("zz_end", "last", 0) != 1) return w.why = "the last section is missing", w;
    w.coins = f.read("player", "coins", -1);
    if (w.coins < 0 || std::fmod(w.coins, 500) != 0) return w.why = "a balance no gift gives", w;
    w.ok = true;
    return w;
}

TEST(SaveFileCrash, KilledDuringSavesTheGameAlwaysRestartsOnAWholeFile) {
    TempDir dir;
    const std::string data = dir.file("data"), pictures = dir.file("pictures");
    std::string save = "[player]\ncoins=0\nfirst=1\n[padding]\n";
    for (int i = 0; i < kPadding; ++i) save += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    save += "[zz_end]\nlast=1\n";
    dir.write("data/gamedata.ini", save);
    dir.write("rounds.txt", gift_rounds(8));

    const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    ASSERT_GE(inotify_add_watch(inotify, data.c_str(), IN_CREATE), 0);

    std::mt19937 rng(20260601);
    const int wanted = kills_wanted();
    double coins = 0;
    int kills = 0, runs = 0, mid_write = 0;
    while (kills < wanted) {
        ASSERT_LT(runs, wanted * 3) << "the game finished its rounds without being killed too often";
        ++runs;
        const int kth = std::uniform_int_distribution<int>(1, 8)(rng);
        const int delay_us = std::uniform_int_distribution<int>(0, 3000)(rng);
        bool killed = false;
        ASSERT_NO_FATAL_FAILURE(killed = run_and_kill(inotify, data, pictures, dir.file("rounds.txt"), "", kth, delay_us));
        kills += killed;

        const Whole w = check_whole(data + "/gamedata.ini");
        ASSERT_TRUE(w.ok) << "after kill " << kills << ": " << w.why;
        ASSERT_GE(w.coins, coins) << "diamonds lost";
        coins = w.coins;
        int leftovers = 0;
        for (const std::string& f : files_in(data)) leftovers += f.rfind(kTempPrefix, 0) == 0;
        ASSERT_LE(leftovers, 1) << "a killed writer's temporary file was not cleared";
        mid_write += leftovers;
    }
    close(inotify);
    RecordProperty("kills", kills);
    std::printf("%d kills survived in %d runs, %d of them before the new file was in place; balance %.0f\n", kills,
                runs, mid_write, coins);
    if (kills >= 10) {
        EXPECT_GT(mid_write, 0) << "no kill landed inside a write: the test tests nothing";
    }

    // A last start, left to run: it loads the balance the file holds.
    dir.write("start.txt", "wait 5\n");
    const pid_t pid = start_game(data, pictures, dir.file("start.txt"), dir.file("dump.json"));
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string dump = dir.read("dump.json");
    char expected[64];
    std::snprintf(expected, sizeof expected, "\"coin\": %.0f,", coins);
    EXPECT_NE(dump.find(expected), std::string::npos) << expected;
}

// What one run of the actions test buys: where its room's button stands on the hub's
// wheel, where the item stands in its room, and its ownership key and price.
struct Purchase {
    int wheel_y, x, y;
    const char* section;
    const char* key;
    double price;
};

const Purchase kPurchases[] = {
    {336, 90, 590, "hijab", "A1B3", 200}, {336, 240, 230, "hijab", "A1B4", 500}, {336, 240, 410, "hijab", "A1B5", 400},
    {448, 240, 230, "abaya", "A1B4", 400}, {672, 240, 320, "bag", "A1", 250},    {672, 390, 500, "bag", "A5", 1200},
    {560, 390, 320, "glass", "A2", 300},   {560, 90, 500, "glass", "A3", 500},
};

// A reminder, the gift it brings, then a purchase with what it paid.
std::string gift_then_purchase(const Purchase& p) {
    char buy[160];
    std::snprintf(buy, sizeof buy, "tap 210 316\nwait 60\ntap 60 %d\nwait 60\ntap %d %d\nwait 10\ntap 120 420\nwait 30\n",
                  p.wheel_y, p.x, p.y);
    return "wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 40\nnotify daily_reward\nwait 2\ntap 210 150\nwait 40\n"
           "back\nwait 30\ntap 120 672\nwait 15\ntap 240 420\nwait 15\n" +
           std::string(buy);
}

IniFile load_save(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    IniFile f;
    f.load(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return f;
}

// Each run opens a day's gift and buys an item, and is killed at a random moment of
// one of its writes (the reminder's, the gift's, the purchase's). Whatever the moment,
// the next start finds every action whole or not at all: a gift stored with its
// prize and its spent box, an item owned with its price paid, and nothing else.
TEST(SaveFileCrash, KilledDuringActionsNoRewardOrPurchaseIsHalfStored) {
    TempDir dir;
    const std::string data = dir.file("data"), pictures = dir.file("pictures");
    std::string fresh = "[player]\ncoins=0\nfirst=1\n[padding]\n";
    for (int i = 0; i < kPadding; ++i) fresh += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    std::filesystem::create_directories(data);
    ASSERT_GE(inotify_add_watch(inotify, data.c_str(), IN_CREATE), 0);

    std::mt19937 rng(20261225);
    const int wanted = kills_wanted();
    int kills = 0, gifts = 0, purchases = 0;
    for (int run = 0; kills < wanted; ++run) {
        ASSERT_LT(run, wanted * 3) << "the game finished its actions without being killed too often";
        const Purchase& item = kPurchases[size_t(run) % std::size(kPurchases)];
        if (run % int(std::size(kPurchases)) == 0) dir.write("data/gamedata.ini", fresh);
        dir.write("actions.txt", gift_then_purchase(item));
        char clock[32];
        std::snprintf(clock, sizeof clock, "2027-%02d-%02d 10:00:00", 1 + run / 28, 1 + run % 28);
        const IniFile before = load_save(data + "/gamedata.ini");

        const int kth = std::uniform_int_distribution<int>(1, 3)(rng);
        const int delay_us = std::uniform_int_distribution<int>(0, 3000)(rng);
        bool killed = false;
        ASSERT_NO_FATAL_FAILURE(killed = run_and_kill(inotify, data, pictures, dir.file("actions.txt"), clock, kth, delay_us));
        kills += killed;

        SCOPED_TRACE("run " + std::to_string(run) + ", killed at write " + std::to_string(kth));
        const IniFile after = load_save(data + "/gamedata.ini");
        ASSERT_EQ(after.read("padding", "k19999", -1), 19999) << "a torn file";
        const bool gift = after.read("player", "next_date", 0) != before.read("player", "next_date", 0);
        const bool bought = after.read(item.section, item.key, 0) == 1 && before.read(item.section, item.key, 0) != 1;
        const double gained =
            after.read("player", "coins", 0) - before.read("player", "coins", 0) + (bought ? item.price : 0);
        if (gift) {
            EXPECT_EQ(after.read("player", "first", 1), 0) << "a gift stored without its spent box";
            EXPECT_TRUE(gained == 500 || gained == 1000 || gained == 2000) << "a gift stored without its prize: " << gained;
        } else {
            EXPECT_EQ(gained, 0) << "diamonds that no stored gift or purchase explains";
        }
        gifts += gift;
        purchases += bought;
        if (HasFailure()) break;
    }
    close(inotify);
    std::printf("%d kills: %d gifts and %d purchases stored whole\n", kills, gifts, purchases);
    EXPECT_GT(gifts, 0);
    EXPECT_GT(purchases, 0);
}

}  // namespace
}  // namespace sw::test
