// The real game started with command lines a player or a script could get wrong: each
// one ends at once with one line on standard error that names the flag and the
// reason, and a status that is not 0; never a crash, a hang or a silent failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/harness.h"

namespace sw::test {
namespace {

// The defaults describe a run that never finished: ended stays false after a timeout or a failed
// pipe, and status stays -1 unless the game exited by itself.
struct GameRun {
    bool ended = false;  // within the time allowed
    bool signalled = false;
    int status = -1;
    std::string err;
};

// Runs the game in `cwd` with `args`, killing it if it is still running after 20 s.
GameRun run_game(const std::string& cwd, const std::vector<std::string>& args) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    // fork() copies the stdio buffers too, so pending output is written first and exists only
    // once.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard error goes to the pipe. Output is dropped and input is empty, so the game
        // can neither mix other text into err nor wait for a terminal.
        dup2(pipe_fds[1], 2);
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 1);
        dup2(null_fd, 0);
        close(pipe_fds[0]);
        // 127 means the game never started. Nothing is written to the pipe then, so the check for
        // an empty err catches it.
        if (chdir(cwd.c_str()) != 0) _exit(127);
        // The pointers borrow the strings in args, which stay unchanged until execv; the null
        // added last is the end mark execv requires.
        std::vector<const char*> argv = {SILKWARD_BINARY};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        // Lets the game run on a machine with no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(SILKWARD_BINARY, const_cast<char* const*>(argv.data()));
        // Reached only if execv fails. _exit skips the exit handlers and buffers inherited from
        // the test process, which would otherwise run twice.
        _exit(127);
    }
    close(pipe_fds[1]);
    // A read on an empty pipe now returns -1 at once instead of blocking, so a silent game can't
    // keep the loop from reaching its deadline.
    fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int wstatus = 0;
    char buffer[4096];
    for (;;) {
        // Emptied on every pass: a game that filled the pipe would block in its write and look
        // like a hang.
        for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, size_t(n));
        if (waitpid(pid, &wstatus, WNOHANG) == pid) {
            run.ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The second waitpid may block, since a killed process is sure to end, and it keeps a
            // zombie from staying behind. ended remains false.
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The game may write its line and exit between the last read and waitpid. Those bytes are
    // still in the pipe and are collected here.
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, size_t(n));
    close(pipe_fds[0]);
    run.signalled = WIFSIGNALED(wstatus);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    return run;
}

TEST(BadCommandLines, EachIsOneLineNamingTheFlagAndANonZeroStatus) {
    TempDir dir;
    dir.write("script.txt", "wait 1\n");
    dir.write("a_file", "not a folder");
    dir.write("huge.txt", std::string(2 << 20, '\n'));
    // Opening a FIFO waits for a writer and /dev/zero has no end, so a game that did not look at
    // the file type first would run into the 20 s limit. huge.txt is 2 MiB of newlines.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        const char* says;  // the flag, and a word of the reason
        const char* why;
    };
    // Relative names resolve in the temporary folder, since run_game changes into it. Paths under
    // /proc can't be created even by root, so those rows hold for any user. 18446744073709551616
    // is 2^64, one more than a 64-bit seed can hold.
    const Case cases[] = {
        {{"--views", "/proc/v"}, "--views", "cannot make"},
        {{"--views", "a_file"}, "--views", "not a folder"},
        {{"--contact-sheet", "/proc/c.png"}, "--contact-sheet", "cannot write"},
        {{"--contact-sheet", "."}, "--contact-sheet", "is a folder"},
        {{"--headless", "--script", "/dev/zero"}, "--script", "not a regular file"},
        {{"--headless", "--script", "fifo"}, "--script", "not a regular file"},
        {{"--headless", "--script", "."}, "--script", "is a folder"},
        {{"--headless", "--script", "missing.txt"}, "--script", "cannot be read"},
        {{"--headless", "--script", "huge.txt"}, "--script", "larger than"},
        {{"--headless", "--data", "a_file"}, "--data", "not a folder"},
        {{"--headless", "--data", "a_file/save"}, "--data", "not a folder"},
        {{"--headless", "--pictures", "a_file"}, "--pictures", "not a folder"},
        {{"--headless", "--pack", "/dev/zero"}, "--pack", "not a regular file"},
        {{"--headless", "--pack", "."}, "--pack", "is a folder"},
        {{"--headless", "--pack", "missing.pak"}, "--pack", "does not exist"},
        {{"--headless", "--sounds", "a_file"}, "--sounds", "not a folder"},
        {{"--headless", "--sounds", "missing"}, "--sounds", "does not exist"},
        {{"--headless", "--frames", "1", "--shot", "."}, "--shot", "is a folder"},
        {{"--headless", "--frames", "1", "--shot", "/proc/x.png"}, "--shot", "cannot write"},
        {{"--headless", "--frames", "1", "--dump", "no/such/folder/d.json"}, "--dump", "not a folder"},
        {{"--headless", "--frames", "1", "--dump", "/proc/d.json"}, "--dump", "cannot write"},
        {{"--headless", "--frames", "99999999999"}, "--frames", "from 0 to"},
        {{"--headless", "--frames", "1e3"}, "--frames", "whole number"},
        {{"--headless", "--frames", "-1"}, "--frames", "whole number"},
        {{"--headless", "--seed", "twelve"}, "--seed", "whole number"},
        {{"--headless", "--seed", "18446744073709551616"}, "--seed", "whole number"},
        {{"--headless", "--clock", "2026-13-01 10:00:00"}, "--clock", "YYYY-MM-DD"},
        {{"--headless", "--network", "maybe"}, "--network", "on or off"},
        {{"--headless", "--frames"}, "--frames", "needs a value"},
        {{"--headless", "--script"}, "--script", "needs a value"},
        {{"--headless", "--data", ""}, "--data", "needs a value"},
        {{"--no-such-flag"}, "--no-such-flag", "not expected"},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.args) what += (what.empty() ? "" : " ") + a;
        const GameRun r = run_game(dir.path(), c.args);
        ASSERT_TRUE(r.ended) << what << ": still running after 20 s";
        EXPECT_FALSE(r.signalled) << what << ": crashed; said " << r.err;
        // Greater than 0 rather than not 0, so the -1 of a run that did not exit normally fails
        // too.
        EXPECT_GT(r.status, 0) << what << ": said " << r.err;
        // Must stop here: with an empty err, find() gives npos and size() - 1 wraps round to the
        // same value, so the one-line check below would pass.
        ASSERT_FALSE(r.err.empty()) << what << ": said nothing";
        // The first newline has to be the last character, which rules out both a second line and a
        // missing line end.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what << ": not one line: " << r.err;
        // Searching backwards from position 0 can match only at the start, so this means "begins
        // with".
        EXPECT_EQ(r.err.rfind("silkward: ", 0), 0u) << what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << what << ": " << r.err;
    }
}

// The counterpart to the refusals: the same kinds of flags with good values must run. No --frames
// is given, so the three frames in the dump come from the script's "wait 3" alone.
TEST(BadCommandLines, AGoodScriptStillRuns) {
    TempDir dir;
    dir.write("script.txt", "wait 3\n");
    const GameRun r = run_game(dir.path(), {"--headless", "--data", "data", "--pictures", "pictures", "--script",
                                        "script.txt", "--dump", "state.json"});
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read("state.json").find("\"frame\": 3"), std::string::npos) << dir.read("state.json");
}

}  // namespace
}  // namespace sw::test
