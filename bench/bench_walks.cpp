// The frame budget of the real game, walk by walk: plays every walk of bench/walks
// in-process, times every frame, and prints, each with its ratio to a memcpy of one
// 480 x 800 frame measured in the same run:
//   - the mean and the worst frame of each walk, and where the worst one falls;
//   - every still room and dialog (the frames a walk marks with "#@idle NAME");
//   - the frames that write to the disk: a picture (the finish screen's save and
//     share) or the save files (a purchase, a reward), each flushed to the disk;
//   - each walk's first play in a fresh process, where every page the game touches
//     for the first time is the kernel's to map and every frame of the art is seen
//     for the first time (a player's first minute): its frames are held to the same
//     goals as a warm play's, each keeping its fastest of three such plays, each in
//     a process of its own, with the page faults its frames took;
//   - the headless game's peak RSS over each walk, as a child process;
//   - the time from starting the headless game to its first frame.
// Exits 1 when a figure misses its goal, so scripts/bench.sh can fail.
//
//   bench_walks [--walks DIR] [--runs N] [--only WALK] [--list-over] [--judge ratio|ms]
//
// Each walk is played --runs times (default 5) and each frame keeps its fastest
// time: the frames are the same every run, so the minimum is the frame's own cost
// with the machine's hiccups taken out.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runner/headless.h"
#include "runner/session.h"

namespace fs = std::filesystem;

namespace sw {
namespace {

// Goals, in milliseconds and megabytes. A time is judged by its ratio to the
// frame copy measured in the same run (so a busy or slow machine does not move the
// goal posts); each goal in milliseconds holds where copying a frame takes
// kReferenceCopyMs, which makes 2 ms the 75 copies the frame budget was set as.
// --judge ms judges the milliseconds instead.
constexpr double kReferenceCopyMs = 2.0 / 75;
constexpr double kWalkFrameGoal = 2.0;    // every frame of every walk but those that write to the disk
constexpr double kAnyFrameGoal = 8.0;     // no single frame, the save and share frames included
constexpr double kIdleGoal = 0.5;         // a still room or dialog
constexpr double kRssGoal = 40.0;         // headless peak RSS over any walk
constexpr double kStartGoal = 40.0;       // start to first frame

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The floor every figure is compared with: copying one 480 x 800 ARGB frame.
double memcpy_frame_ms() {
    std::vector<std::uint32_t> a(480 * 800, 1), b(480 * 800);
    std::vector<double> rounds;
    for (int r = 0; r < 9; ++r) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 300; ++i) {
            std::memcpy(b.data(), a.data(), a.size() * 4);
            asm volatile("" : : "r"(b.data()) : "memory");
            a[size_t(i)] = b[size_t(i + 1)];
        }
        rounds.push_back(ms_since(t0) / 300);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

struct Walk {
    std::string name;
    fs::path path;
    std::vector<std::string> lines;
    std::string save;           // fixture copied to gamedata.ini, relative to the walk
    bool pictures = true;       // whether the SD card is there
};

Walk read_walk(const fs::path& p) {
    Walk w;
    w.name = p.stem().string();
    w.path = p;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        w.lines.push_back(line);
        if (line.rfind("#@", 0) != 0) continue;
        std::istringstream d(line.substr(2));
        std::string what, arg;
        d >> what >> arg;
        if (what == "save") w.save = arg;
        if (what == "pictures" && arg == "missing") w.pictures = false;
    }
    return w;
}

// A fresh data folder with the walk's save file, and the SD card folder.
struct Folders {
    fs::path root, data, pictures;
    explicit Folders(const Walk& w) {
        char tmpl[] = "/tmp/silkward-bench-XXXXXX";
        root = mkdtemp(tmpl);
        data = root / "data";
        pictures = root / "pictures";
        fs::create_directories(data);
        if (w.pictures) fs::create_directories(pictures);
        if (!w.save.empty()) fs::copy_file(w.path.parent_path() / w.save, data / "gamedata.ini");
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// One frame of a walk: what it cost and what the player saw.
struct Frame {
    double ms = 1e30;
    long faults = 0;         // minor page faults taken in the frame (the fewest of the plays)
    std::string room;
    std::string after_shot;  // the last screenshot the walk took before it
    std::string idle;        // the still room it belongs to, if the walk marked it
    std::string wrote;       // "save" or "share" when the frame wrote a picture, "file" for the save files
};

// The files of the data folder as names and inodes: the game writes a file whole
// under a new name and renames it into place, so a write shows as a new inode.
std::string data_files(const fs::path& folder) {
    std::string out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        struct stat st {};
        if (::stat(e.path().c_str(), &st) == 0) out += e.path().filename().string() + ":" + std::to_string(st.st_ino) + ";";
    }
    return out;
}

long minor_faults() {
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_minflt;
}

// Plays a walk once in-process, timing every frame; screenshots are skipped (they
// are not part of a frame). Folds each frame's time into `frames` as a minimum.
bool play(const Walk& w, std::vector<Frame>& frames, std::string& error) {
    Folders f(w);
    SessionOptions o;
    o.data_dir = f.data;
    o.pictures_dir = f.pictures;
    o.pack_path = SILKWARD_TEST_PACK;
    Session s(o);
    s.start();
    const CallLog* calls = s.host().platform().calls;
    size_t seen = calls ? calls->lines().size() : 0;
    std::string last_shot = "(no shot yet)", idle_mark;
    std::string files = data_files(f.data);
    size_t n = 0;
    for (size_t i = 0; i < w.lines.size() && !s.engine().ended(); ++i) {
        const std::string& line = w.lines[i];
        if (line.rfind("#@idle", 0) == 0) {
            idle_mark = line.substr(6);
            idle_mark.erase(0, idle_mark.find_first_not_of(' '));
            continue;
        }
        std::istringstream in(line.substr(0, line.find('#')));
        std::string cmd;
        if (!(in >> cmd)) continue;
        if (cmd == "shot") {
            in >> last_shot;
            continue;
        }
        if (cmd == "dump") continue;
        if (cmd != "wait") {
            if (!run_script_line(s, line, error)) return error = w.name + ":" + std::to_string(i + 1) + ": " + error, false;
            continue;
        }
        long count = 0;
        in >> count;
        const std::string idle = idle_mark;
        idle_mark.clear();
        for (long k = 0; k < count && !s.engine().ended(); ++k, ++n) {
            const long faults_before = minor_faults();
            const auto t0 = Clock::now();
            s.step();
            const double ms = ms_since(t0);
            const long faults = minor_faults() - faults_before;
            const bool first = frames.size() <= n;
            if (first) frames.resize(n + 1);
            Frame& fr = frames[n];
            fr.ms = std::min(fr.ms, ms);
            fr.faults = first ? faults : std::min(fr.faults, faults);
            fr.room = s.engine().room_name();
            fr.after_shot = last_shot;
            // The first frames of a still stretch may still finish a fade.
            fr.idle = k >= 5 ? idle : "";
            if (calls && calls->lines().size() != seen) {
                const auto& lines = calls->lines();
                const size_t from = seen <= lines.size() ? seen : (seen > 10000 ? seen - 10000 : 0);
                for (size_t j = std::min(from, lines.size()); j < lines.size(); ++j) {
                    if (lines[j].rfind("sdcard.exists", 0) == 0 && fr.wrote.empty()) fr.wrote = "save";
                    if (lines[j].rfind("share.", 0) == 0) fr.wrote = "share";
                }
                seen = lines.size();
            }
            if (std::string now = data_files(f.data); now != files) {
                if (fr.wrote.empty()) fr.wrote = "file";
                files = std::move(now);
            }
        }
    }
    return true;
}

// Plays a walk once in a new process (this program again, with --fresh-child) and
// reads back each frame's time; empty if it could not be played.
std::vector<Frame> fresh_play(const Walk& w, std::string& error) {
    int out[2];
    if (pipe(out) != 0) return error = "no pipe", std::vector<Frame>{};
    const std::string walk = fs::absolute(w.path);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl("/proc/self/exe", "bench_walks", "--fresh-child", walk.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return error = w.name + ": the fresh play failed", std::vector<Frame>{};
    std::vector<Frame> frames;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        Frame fr;
        f >> fr.ms >> fr.faults >> fr.room >> fr.wrote;
        if (fr.wrote == "-") fr.wrote.clear();
        std::getline(f >> std::ws, fr.after_shot);
        frames.push_back(fr);
    }
    return frames;
}

// Runs the headless game over a walk as a child process; its peak RSS in MB.
double walk_peak_rss_mb(const Walk& w, std::string& error) {
    Folders f(w);
    const fs::path out = f.root / "shots";
    fs::create_directories(out);
    const std::string data = f.data, pictures = f.pictures, script = fs::absolute(w.path), cwd = out;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execl(SILKWARD_BINARY, SILKWARD_BINARY, "--headless", "--data", data.c_str(), "--pictures", pictures.c_str(),
              "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage use {};
    if (pid < 0 || wait4(pid, &status, 0, &use) != pid) return error = "cannot run the game", -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return error = w.name + ": the game failed", -1;
    return double(use.ru_maxrss) / 1024.0;
}

// Start of the headless game to its first frame, as a player's shell would see it.
std::vector<double> start_times_ms(int runs) {
    std::vector<double> out;
    for (int r = 0; r < runs; ++r) {
        char tmpl[] = "/tmp/silkward-bench-start-XXXXXX";
        const std::string dir = mkdtemp(tmpl);
        const auto t0 = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(SILKWARD_BINARY, SILKWARD_BINARY, "--headless", "--frames", "1", "--data", dir.c_str(), "--pictures",
                  dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const double ms = ms_since(t0);
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) out.push_back(ms);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The process's own resident set now, in MB (the floor under a child's peak).
double own_rss_mb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Report {
    double copy_ms;
    bool by_ratio = true;
    int misses = 0, figures = 0;

    bool meets(double ms, double goal_ms) const {
        return by_ratio ? ms / copy_ms <= goal_ms / kReferenceCopyMs : ms <= goal_ms;
    }
    std::string goal(double goal_ms) const {
        char b[64];
        std::snprintf(b, sizeof b, "<= %g ms, %.0fx memcpy", goal_ms, goal_ms / kReferenceCopyMs);
        return b;
    }

    std::string ratio(double ms) const {
        char b[32];
        std::snprintf(b, sizeof b, "%6.0fx", ms / copy_ms);
        return b;
    }
    const char* verdict(bool ok) {
        ++figures;
        if (!ok) ++misses;
        return ok ? "ok" : "MISS";
    }
};

}  // namespace
}  // namespace sw

int main(int argc, char** argv) {
    using namespace sw;
    fs::path walks_dir = fs::path(__FILE__).parent_path() / "walks";
    int runs = 5;
    std::string only;
    bool list_over = false;  // print every frame over the walk goal
    bool by_ratio = true;
    if (argc == 3 && std::string(argv[1]) == "--fresh-child") {
        // One play, in this new process; a line a frame for the parent.
        std::vector<Frame> frames;
        std::string error;
        if (!play(read_walk(argv[2]), frames, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        for (const Frame& f : frames)
            std::printf("%.4f %ld %s %s %s\n", f.ms, f.faults, f.room.c_str(), f.wrote.empty() ? "-" : f.wrote.c_str(),
                        f.after_shot.c_str());
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--walks" && i + 1 < argc) walks_dir = argv[++i];
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--list-over") list_over = true;
        else if (a == "--judge" && i + 1 < argc && (std::string(argv[i + 1]) == "ms" || std::string(argv[i + 1]) == "ratio"))
            by_ratio = std::string(argv[++i]) == "ratio";
        else {
            std::fprintf(stderr, "usage: %s [--walks DIR] [--runs N] [--only WALK] [--judge ratio|ms]\n", argv[0]);
            return 2;
        }
    }
    std::vector<Walk> walks;
    for (const auto& e : fs::directory_iterator(walks_dir))
        if (e.path().extension() == ".txt" && (only.empty() || e.path().stem() == only)) walks.push_back(read_walk(e.path()));
    std::sort(walks.begin(), walks.end(), [](const Walk& a, const Walk& b) { return a.name < b.name; });
    if (walks.empty()) {
        std::fprintf(stderr, "no walks in %s\n", walks_dir.c_str());
        return 2;
    }

    // Child processes first, while this process is small: a child's peak RSS
    // counts what it shared with this process before it started the game.
    const double floor_mb = own_rss_mb();
    std::vector<double> rss;
    for (const Walk& w : walks) {
        std::string error;
        rss.push_back(walk_peak_rss_mb(w, error));
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    }
    const std::vector<double> starts = start_times_ms(15);
    std::vector<std::vector<Frame>> fresh;
    std::vector<std::string> fresh_errors;
    constexpr int kFreshPlays = 3;
    for (const Walk& w : walks) {
        std::string error;
        std::vector<Frame> best;
        for (int r = 0; r < kFreshPlays && error.empty(); ++r) {
            std::vector<Frame> frames = fresh_play(w, error);
            if (best.empty()) best = std::move(frames);
            else
                for (size_t k = 0; k < best.size() && k < frames.size(); ++k) {
                    best[k].ms = std::min(best[k].ms, frames[k].ms);
                    best[k].faults = std::min(best[k].faults, frames[k].faults);
                }
        }
        fresh.push_back(error.empty() ? std::move(best) : std::vector<Frame>{});
        fresh_errors.push_back(error);
    }

    Report rep{memcpy_frame_ms(), by_ratio};
    std::printf("memcpy of one 480 x 800 frame: %.4f ms (every ratio below is to this)\n", rep.copy_ms);
    std::printf("times are judged by %s\n\n", by_ratio ? "their ratio to it" : "their milliseconds");

    std::printf("Frames of each walk (fastest of %d runs per frame)      goal: every frame %s (but those that write to the disk)\n", runs,
                rep.goal(kWalkFrameGoal).c_str());
    std::printf("%-20s %6s %17s %17s  %s\n", "walk", "frames", "mean ms", "worst ms", "worst frame");
    struct Idle {
        double sum = 0, worst = 0;
        int n = 0;
        std::string walk;
    };
    std::map<std::string, Idle> idles;
    std::vector<std::string> idle_order;
    struct Big {
        double ms;
        std::string where;
    };
    std::vector<Big> over_cap, writers;
    for (const Walk& w : walks) {
        std::vector<Frame> frames;
        std::string error;
        bool ok = true;
        for (int r = 0; r < runs && ok; ++r) ok = play(w, frames, error);
        if (!ok || frames.empty()) {
            std::printf("%-20s could not be played: %s\n", w.name.c_str(), error.c_str());
            ++rep.misses;
            ++rep.figures;
            continue;
        }
        // A frame that writes to the disk is held to the single-frame cap alone:
        // encoding a PNG is work no other frame does, and flushing a file to the disk
        // waits for the disk.
        double sum = 0;
        size_t worst = frames.size(), worst_file = frames.size();
        int over = 0, file_frames = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            sum += f.ms;
            if (!f.wrote.empty()) {
                const std::string where = w.name + " frame " + std::to_string(i + 1) + " in " + f.room + ", after " + f.after_shot;
                if (!rep.meets(f.ms, kAnyFrameGoal)) over_cap.push_back({f.ms, where});
                if (f.wrote != "file") {
                    writers.push_back({f.ms, f.wrote + " frame: " + where});
                } else {
                    ++file_frames;
                    if (worst_file == frames.size() || f.ms > frames[worst_file].ms) worst_file = i;
                }
                continue;
            }
            if (worst == frames.size() || f.ms > frames[worst].ms) worst = i;
            if (!rep.meets(f.ms, kWalkFrameGoal)) {
                ++over;
                if (list_over) std::printf("    over: %s frame %zu in %s, %.3f ms\n", w.name.c_str(), i + 1, f.room.c_str(), f.ms);
            }
            char where[200];
            std::snprintf(where, sizeof where, "%s frame %zu in %s, after %s", w.name.c_str(), i + 1, f.room.c_str(),
                          f.after_shot.c_str());
            if (!rep.meets(f.ms, kAnyFrameGoal)) over_cap.push_back({f.ms, where});
            if (!f.idle.empty()) {
                Idle& s = idles[f.idle];
                if (s.n == 0) idle_order.push_back(f.idle);
                s.sum += f.ms;
                s.worst = std::max(s.worst, f.ms);
                ++s.n;
                s.walk = w.name;
            }
        }
        if (file_frames > 0) {
            const Frame& wf = frames[worst_file];
            writers.push_back({wf.ms, "the worst of " + std::to_string(file_frames) + " frames that write the save files: " +
                                          w.name + " frame " + std::to_string(worst_file + 1) + " in " + wf.room +
                                          ", after " + wf.after_shot});
        }
        const double mean = sum / double(frames.size());
        const Frame& wf = frames[worst == frames.size() ? 0 : worst];
        std::printf("%-20s %6zu %8.3f %s %8.3f %s  frame %zu in %s, after %s; %d frames miss  %s\n",
                    w.name.c_str(), frames.size(), mean, rep.ratio(mean).c_str(), wf.ms, rep.ratio(wf.ms).c_str(),
                    worst + 1, wf.room.c_str(), wf.after_shot.c_str(), over,
                    rep.verdict(rep.meets(wf.ms, kWalkFrameGoal)));
    }

    std::printf("\nStill rooms and dialogs (mean of the marked frames)     goal: %s\n", rep.goal(kIdleGoal).c_str());
    std::vector<std::string> sorted = idle_order;
    std::sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
        return idles[a].sum / idles[a].n > idles[b].sum / idles[b].n;
    });
    for (const std::string& name : sorted) {
        const Idle& s = idles[name];
        const double mean = s.sum / s.n;
        std::printf("  %-34s %8.3f %s  (worst %.3f, %d frames, %s)  %s\n", name.c_str(), mean, rep.ratio(mean).c_str(),
                    s.worst, s.n, s.walk.c_str(), rep.verdict(rep.meets(mean, kIdleGoal)));
    }

    std::printf("\nFrames that write to the disk                           goal: %s\n", rep.goal(kAnyFrameGoal).c_str());
    for (const Big& b : writers)
        std::printf("  %8.3f %s  %s  %s\n", b.ms, rep.ratio(b.ms).c_str(), b.where.c_str(), rep.verdict(rep.meets(b.ms, kAnyFrameGoal)));
    if (writers.empty()) std::printf("  none seen (no walk writes a file)\n");

    std::sort(over_cap.begin(), over_cap.end(), [](const Big& a, const Big& b) { return a.ms > b.ms; });
    std::printf("\nFrames over the single-frame cap in all walks: %zu       goal: none over %g ms, %.0fx memcpy  %s\n",
                over_cap.size(), kAnyFrameGoal, kAnyFrameGoal / kReferenceCopyMs, rep.verdict(over_cap.empty()));
    for (size_t i = 0; i < over_cap.size() && i < 12; ++i)
        std::printf("  %8.3f %s  %s\n", over_cap[i].ms, rep.ratio(over_cap[i].ms).c_str(), over_cap[i].where.c_str());
    if (over_cap.size() > 12) std::printf("  ... and %zu more\n", over_cap.size() - 12);

    std::printf("\nFirst play of each walk in a fresh process (fastest of %d, each in a new process)  goal: every frame %s\n"
                "(but those that write to the disk: %s)\n",
                kFreshPlays, rep.goal(kWalkFrameGoal).c_str(), rep.goal(kAnyFrameGoal).c_str());
    std::printf("%-20s %17s  %s\n", "walk", "worst ms", "worst frame; frames that miss; page faults in frames (most in one)");
    for (size_t i = 0; i < walks.size(); ++i) {
        const std::vector<Frame>& frames = fresh[i];
        if (frames.empty()) {
            std::printf("%-20s could not be played: %s  %s\n", walks[i].name.c_str(), fresh_errors[i].c_str(), rep.verdict(false));
            continue;
        }
        size_t worst = frames.size(), worst_writer = frames.size();
        int over = 0;
        long faults = 0, most_faults = 0;
        for (size_t k = 0; k < frames.size(); ++k) {
            const Frame& f = frames[k];
            faults += f.faults;
            most_faults = std::max(most_faults, f.faults);
            size_t& w = f.wrote.empty() ? worst : worst_writer;
            if (w == frames.size() || f.ms > frames[w].ms) w = k;
            over += f.wrote.empty() && !rep.meets(f.ms, kWalkFrameGoal);
        }
        const bool ok = (worst == frames.size() || rep.meets(frames[worst].ms, kWalkFrameGoal)) &&
                        (worst_writer == frames.size() || rep.meets(frames[worst_writer].ms, kAnyFrameGoal));
        const Frame& f = frames[worst == frames.size() ? 0 : worst];
        std::printf("%-20s %8.3f %s  frame %zu in %s, after %s; %d frames miss; %ld faults (%ld)", walks[i].name.c_str(), f.ms,
                    rep.ratio(f.ms).c_str(), worst + 1, f.room.c_str(), f.after_shot.c_str(), over, faults, most_faults);
        if (worst_writer != frames.size()) {
            const Frame& wf = frames[worst_writer];
            std::printf("; writes %s in frame %zu, %.3f ms", wf.wrote.c_str(), worst_writer + 1, wf.ms);
        }
        std::printf("  %s\n", rep.verdict(ok));
        if (list_over)
            for (size_t k = 0; k < frames.size(); ++k)
                if (frames[k].wrote.empty() && !rep.meets(frames[k].ms, kWalkFrameGoal))
                    std::printf("    over: %s frame %zu in %s, %.3f ms, %ld faults\n", walks[i].name.c_str(), k + 1,
                                frames[k].room.c_str(), frames[k].ms, frames[k].faults);
    }

    std::printf("\nHeadless peak RSS over each walk (the game as a child process)  goal: <= %.0f MB\n", kRssGoal);
    for (size_t i = 0; i < walks.size(); ++i) {
        if (rss[i] < 0) {
            std::printf("  %-20s could not be measured  %s\n", walks[i].name.c_str(), rep.verdict(false));
            continue;
        }
        std::printf("  %-20s %7.1f MB  %s\n", walks[i].name.c_str(), rss[i], rep.verdict(rss[i] <= kRssGoal));
    }
    std::printf("  (this benchmark held %.1f MB when it started them; a child's peak cannot read lower)\n", floor_mb);

    std::printf("\nStart of the headless game to its first frame (%zu runs) goal: %s\n", starts.size(),
                rep.goal(kStartGoal).c_str());
    if (starts.empty()) {
        std::printf("  the game did not run  %s\n", rep.verdict(false));
    } else {
        const double median = starts[starts.size() / 2];
        std::printf("  median %.1f ms %s (fastest %.1f, slowest %.1f)  %s\n", median, rep.ratio(median).c_str(),
                    starts.front(), starts.back(), rep.verdict(rep.meets(median, kStartGoal)));
    }

    std::printf("\n%d of %d figures miss their goal\n", rep.misses, rep.figures);
    return rep.misses ? 1 : 0;
}
