// Faults made by real means for the tests of saving: a disk that is full, a data
// folder that a file has taken the place of, a disk whose calls fail. Tests run as
// root in CI, where a read-only folder stops nothing; these stop root too.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_store.h"

namespace sw::test {

// The file calls the game makes, one of them failing as a failing disk's would: the
// n-th call of its kind (counted from 1) fails with `error`, and so does every later
// one when `from_then_on` is set. Only calls on files whose name holds `only` count
// (all when it is empty). For as long as this lives.
class FailingCall {
public:
    enum class Op { Open, Read, Write, Fsync, Rename };

    FailingCall(Op op, int nth, int error, bool from_then_on = false, std::string only = "")
        : saved_(file_calls()) {
        state() = State{op, nth, error, from_then_on, std::move(only), 0, {}};
        FileCalls& c = file_calls();
        c.open = [](const char* path, int flags, mode_t mode) {
            const int fd = should_fail(Op::Open, path) ? fail() : ::open(path, flags, mode);
            if (fd >= 0 && fd < 1024) state().names[size_t(fd)] = path;
            return fd;
        };
        c.read = [](int fd, void* buf, size_t n) {
            return should_fail(Op::Read, name_of(fd)) ? ssize_t(fail()) : ::read(fd, buf, n);
        };
        c.write = [](int fd, const void* buf, size_t n) {
            return should_fail(Op::Write, name_of(fd)) ? ssize_t(fail()) : ::write(fd, buf, n);
        };
        c.fsync = [](int fd) { return should_fail(Op::Fsync, name_of(fd)) ? fail() : ::fsync(fd); };
        c.rename = [](const char* from, const char* to) {
            return should_fail(Op::Rename, to) ? fail() : ::rename(from, to);
        };
    }
    ~FailingCall() { file_calls() = saved_; }
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;

    // How many calls of the kind were seen (failed or not).
    static int seen() { return state().seen; }

private:
    struct State {
        Op op;
        int nth, error;
        bool from_then_on;
        std::string only;
        int seen;
        std::string names[1024];
    };
    static State& state() {
        static State s;
        return s;
    }
    static std::string name_of(int fd) { return fd >= 0 && fd < 1024 ? state().names[size_t(fd)] : std::string(); }
    static bool should_fail(Op op, const std::string& name) {
        State& s = state();
        if (op != s.op || (!s.only.empty() && name.find(s.only) == std::string::npos)) return false;
        ++s.seen;
        return s.seen == s.nth || (s.from_then_on && s.seen > s.nth);
    }
    static int fail() {
        errno = state().error;
        return -1;
    }

    FileCalls saved_;
};

// Writes past `bytes` into any file fail as they do on a full disk (the kernel's file
// size limit), for as long as this lives.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes = 16) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DiskFull() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit old_{};
    void (*old_signal_)(int) = nullptr;
};

// A file stands where the folder was; the folder's files are gone with it.
inline void replace_folder_with_file(const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    std::FILE* f = std::fopen(folder.c_str(), "w");
    std::fputs("not a folder", f);
    std::fclose(f);
}

inline void put_folder_back(const std::string& folder) {
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
}

// The names in a folder, sorted.
inline std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace sw::test
