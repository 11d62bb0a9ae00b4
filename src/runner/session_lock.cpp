#include "session_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace sw {

namespace {

std::atomic<int> requests{0};

void on_request(int) { requests.fetch_add(1, std::memory_order_relaxed); }

// The same program, not some other process that took over a number: asking is a
// signal, and an unexpected one ends most programs.
bool same_program(pid_t pid) {
    std::error_code a, b;
    const auto theirs = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", a);
    const auto ours = std::filesystem::read_symlink("/proc/self/exe", b);
    return !a && !b && theirs == ours;
}

}  // namespace

SessionLock::SessionLock(const std::string& data_dir) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    const std::string path = data_dir + "/" + kFile;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    // Without a lock file (a data folder that is a file, a read-only disk) there is
    // nothing two copies could both write either; the game says so when it saves.
    if (fd_ < 0) return;
    // A record lock rather than flock: the kernel names the process that holds it.
    struct flock want{};
    want.l_type = F_WRLCK;
    want.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_SETLK, &want) == 0) return;
    if (errno != EACCES && errno != EAGAIN) return;  // a file system without locks: one copy is trusted
    struct flock who = want;
    if (::fcntl(fd_, F_GETLK, &who) == 0 && who.l_type != F_UNLCK && who.l_pid > 0) holder_ = who.l_pid;
    else holder_ = -1;
}

SessionLock::~SessionLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool SessionLock::ask_holder_to_come_forward() const {
    return holder_ > 0 && same_program(holder_) && ::kill(holder_, SIGUSR1) == 0;
}

void SessionLock::listen_for_requests() {
    struct sigaction sa{};
    sa.sa_handler = on_request;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &sa, nullptr);
}

bool SessionLock::requested() { return requests.exchange(0, std::memory_order_relaxed) > 0; }

}  // namespace sw
