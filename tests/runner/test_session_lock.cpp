// Two copies of the real game on one data folder: the second never plays on the
// first one's save. Real processes, since the lock is the kernel's and per process.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "runner/session_lock.h"
#include "support/harness.h"

namespace sw::test {
namespace {

struct Copy {
    pid_t pid = -1;
    std::string err_path;
};

// Starts the game; its standard error goes to a file.
Copy start(const TempDir& dir, const std::string& err_name, std::vector<std::string> args) {
    Copy r;
    r.err_path = dir.file(err_name);
    std::fflush(stdout);
    r.pid = fork();
    if (r.pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(r.err_path.c_str(), "w", stderr)) _exit(127);
        std::vector<const char*> argv = {SILKWARD_BINARY};
        for (const auto& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        execv(SILKWARD_BINARY, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    return r;
}

int finish(const Copy& r) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(r.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(r.pid, SIGKILL);
            waitpid(r.pid, &status, 0);
            ADD_FAILURE() << "the game did not stop";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The process that holds the data folder's lock, as the kernel sees it (0: none).
pid_t lock_holder(const std::string& data) {
    const int fd = open((data + "/" + SessionLock::kFile).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return 0;
    struct flock who{};
    who.l_type = F_WRLCK;
    who.l_whence = SEEK_SET;
    const pid_t pid = fcntl(fd, F_GETLK, &who) == 0 && who.l_type != F_UNLCK ? who.l_pid : 0;
    close(fd);
    return pid;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

TEST(SessionLock, ASecondCopyOnTheSameSaveStepsAsideAndADeadOneBlocksNothing) {
    TempDir dir;
    const std::string data = dir.file("data");
    const std::vector<std::string> common = {"--data", data, "--pictures", dir.file("pictures"),
                                             "--pack", SILKWARD_TEST_PACK};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), common.begin(), common.end());
        return extra;
    };
    dir.write("data/gamedata.ini", "[player]\ncoins=5000\n");

    const Copy first = start(dir, "first.txt", with({"--headless", "--frames", "100000000"}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lock_holder(data) != first.pid) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first copy never took the folder";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Headless: one line, and a status that says it did not run.
    const Copy second =
        start(dir, "second.txt", with({"--headless", "--frames", "10", "--dump", dir.file("second.json")}));
    EXPECT_EQ(finish(second), 4);
    const auto said = lines_of(dir.read("second.txt"));
    ASSERT_EQ(said.size(), 1u) << dir.read("second.txt");
    EXPECT_NE(said[0].find("already running on " + data), std::string::npos) << said[0];
    EXPECT_FALSE(std::filesystem::exists(dir.file("second.json"))) << "it never played";

    // A window: it hands over to the first copy (which is asked to come forward and
    // lives on) and leaves with one line, never opening a display.
    const Copy window = start(dir, "window.txt", with({}));
    EXPECT_EQ(finish(window), 0);
    const auto handed = lines_of(dir.read("window.txt"));
    ASSERT_EQ(handed.size(), 1u) << dir.read("window.txt");
    EXPECT_NE(handed[0].find("already open on " + data), std::string::npos) << handed[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(waitpid(first.pid, nullptr, WNOHANG), 0) << "the first copy lives on";
    EXPECT_EQ(lock_holder(data), first.pid);

    // Killed, the first copy leaves a lock file that blocks nobody.
    kill(first.pid, SIGKILL);
    waitpid(first.pid, nullptr, 0);
    ASSERT_TRUE(std::filesystem::exists(data + "/" + SessionLock::kFile));
    const Copy third =
        start(dir, "third.txt", with({"--headless", "--frames", "10", "--dump", dir.file("third.json")}));
    EXPECT_EQ(finish(third), 0) << dir.read("third.txt");
    EXPECT_NE(dir.read("third.json").find("\"coin\": 5000,"), std::string::npos);
}

}  // namespace
}  // namespace sw::test
