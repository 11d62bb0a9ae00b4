/*
 * Reads regular files up to a limit and puts finished files under their names by way of temporary
 * files, links and renames. open_temp clears leftovers and creates an exclusive temporary beside
 * the target; replace_file fills, flushes and renames it, while make_temp_beside hands it over
 * empty for a caller to fill and later pass to place_file. The table from file_calls carries the
 * open, read, write, fsync, rename and close calls. Causes travel in errno, so the order of calls
 * matters wherever a cleanup step could overwrite it.
 */
#include "file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>

namespace sw {

// The table is one static handed out by reference, so an entry replaced through it is seen by
// later callers. The lambdas capture nothing, which is what lets them convert to plain function
// pointers.
FileCalls& file_calls() {
    static FileCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, void* buf, size_t n) { return ::read(fd, buf, n); },
        [](int fd, const void* buf, size_t n) { return ::write(fd, buf, n); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](int fd) { return ::close(fd); },
    };
    return calls;
}

namespace {

void say(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// A bare "save.ini" gives ".", since an empty string cannot be opened as a folder; "a/save.ini"
// gives "a".
std::string folder_of(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Temporary files are named after their target and the writer's process, "save.ini"
// + ".tmp-" + pid + "-" + six letters, so that a later write can tell the leftovers
// of a killed writer from a write in progress. The pid of such a name, or 0.
constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempLetters = 6;

// "save.ini.tmp-412-aB3xYz" gives 412; "save.ini.tmp-412-aB3" gives 0, because three letters
// follow the dash instead of six.
long temp_writer(const char* name) {
    // The last mark counts: a writer may make its temporary file beside another one.
    const std::string_view whole(name);
    const size_t at = whole.rfind(kTempMark);
    if (at == std::string_view::npos || at == 0) return 0;
    const char* p = name + at + std::strlen(kTempMark);
    const char* end = name + whole.size();
    long pid = 0;
    const auto [dash, ec] = std::from_chars(p, end, pid);
    // The name ends in a NUL, so reading *dash is valid even when the digits run to its end.
    if (ec != std::errc() || pid <= 0 || *dash != '-' || size_t(end - dash - 1) != kTempLetters) return 0;
    return pid;
}

void clear_stale_temps(const std::string& path) {
    const std::string prefix = std::filesystem::path(path).filename().string() + kTempMark;
    DIR* dir = ::opendir(folder_of(path).c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        const long pid = temp_writer(name);
        // A file from make_temp_beside stays in use after that call returns, so another write of
        // the same path in this process must leave it alone.
        if (pid == 0 || pid == long(::getpid())) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Just ESRCH proves
        // it gone; EPERM, for one, means it runs under another user.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may still be at work
        ::unlinkat(::dirfd(dir), name, 0);
    }
    ::closedir(dir);
}

// A write may take only part of the data: if 4 of 10 bytes go, the next call starts at byte 4 and
// asks for 6. Empty data succeeds without a write.
bool write_all(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = file_calls().write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The rename lives in the folder; flushing it too makes it survive a power cut.
void sync_folder(const std::string& path) {
    // Errors are ignored here: the new name is already in place when callers reach this, and their
    // result stays a success.
    const int dir = file_calls().open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) return;
    file_calls().fsync(dir);
    file_calls().close(dir);
}

// Pictures are for looking at: the usual permissions, as the user's umask has them.
mode_t picture_mode() {
    static const mode_t mode = [] {
        // The umask can only be read by setting it, so it is changed and put back at once. The
        // static does this a single time; a mask of 022 gives 0644, and 077 gives 0600.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

std::string temp_letters() {
    static std::mt19937_64 rng(std::random_device{}() ^ (std::uint64_t(::getpid()) << 32) ^
                               std::uint64_t(std::time(nullptr)));
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(kTempLetters, 'A');
    // sizeof counts the closing NUL of the array, hence the minus one.
    for (char& c : s) c = kLetters[rng() % (sizeof kLetters - 1)];
    return s;
}

// O_EXCL with O_NOFOLLOW: the name is new, and nothing planted under it is opened.
int open_temp(const std::string& path, std::string& name, std::string* error) {
    std::error_code ec;
    // The error code is not looked at: if the folder is still absent, the open below fails and its
    // errno is reported.
    std::filesystem::create_directories(folder_of(path), ec);
    clear_stale_temps(path);
    const std::string stem = path + kTempMark + std::to_string(long(::getpid())) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + temp_letters();
        // Mode 0600 keeps unfinished contents private; place_file widens it once the file is
        // complete.
        const int fd = file_calls().open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        // Only a name collision is worth another set of letters; other errors would come back on
        // each attempt.
        if (errno != EEXIST) break;
    }
    say(error, "cannot create a temporary file beside " + path + ": " + std::strerror(errno));
    return -1;
}

std::string date_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

// A second name for a file, or the file moved there, never over anything.
bool link_or_move(const std::string& from, const std::string& to, bool keep_first) {
    // link() itself fails with EEXIST when the name is taken, so no check is needed first.
    if (keep_first) return ::link(from.c_str(), to.c_str()) == 0;
#if defined(__linux__) && defined(SYS_renameat2) && !defined(__EMSCRIPTEN__)
    constexpr unsigned kNoReplace = 1;
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kNoReplace) == 0) return true;
    // These two errors mean the kernel or file system lacks the no-replace rename, and only they
    // lead to the fallback. Others, EEXIST included, are final and reach the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    struct stat st;
    // lstat also sees a dangling link, which stat would report as absent. EEXIST is set by hand so
    // that callers get the same answer as from the other routes.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return file_calls().rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

ReadResult read_file(const std::string& path, std::string& text, std::string* error, size_t limit) {
    text.clear();
    FileCalls& io = file_calls();
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so the type check below
    // can reject it.
    const int fd = io.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        say(error, "cannot open " + path + ": " + std::strerror(errno));
        return ReadResult::Failed;
    }
    struct stat st;
    // The open descriptor is examined, not the path, so the file that is checked is the one that
    // is read.
    if (::fstat(fd, &st) != 0) {
        say(error, "cannot look at " + path + ": " + std::strerror(errno));
        io.close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        say(error, path + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file"));
        io.close(fd);
        return ReadResult::NotAFile;
    }
    text.reserve(size_t(st.st_size) < limit ? size_t(st.st_size) : limit);
    char buf[65536];
    ReadResult result = ReadResult::Read;
    for (;;) {
        // With a limit of 10, an 11-byte file fills all 11 bytes of room and is cut to 10 as
        // TooLarge; a 10-byte file leaves room for 1, reads 0 and ends as Read.
        const size_t room = limit + 1 - text.size();  // one byte past the limit tells a larger file
        const ssize_t n = io.read(fd, buf, room < sizeof buf ? room : sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            say(error, "cannot read " + path + ": " + std::strerror(errno));
            result = ReadResult::Failed;
            break;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        if (text.size() > limit) {
            text.resize(limit);
            say(error, path + " is larger than " + std::to_string(limit) + " bytes");
            result = ReadResult::TooLarge;
            break;
        }
    }
    io.close(fd);
    // A partial read is dropped on failure, while TooLarge keeps its prefix.
    if (result == ReadResult::Failed) text.clear();
    return result;
}

bool replace_file(const std::string& path, const std::string& data, std::string* error) {
    FileCalls& io = file_calls();
    std::string tmp;
    const int fd = open_temp(path, tmp, error);
    if (fd < 0) return false;
    bool ok = write_all(fd, data) && io.fsync(fd) == 0;
    // The reason is saved before close can change errno; it is used only when a step failed.
    int why = errno;
    // close runs even after a failed write, to release the descriptor. Its own error counts only
    // if nothing failed before, so the first cause is the one reported.
    if (io.close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && io.rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        say(error, "cannot write " + path + ": " + std::strerror(why));
        ::unlink(tmp.c_str());
        return false;
    }
    sync_folder(path);
    return true;
}

// The caller owns the file and must move or unlink it.
std::string make_temp_beside(const std::string& path, std::string* error) {
    std::string name;
    const int fd = open_temp(path, name, error);
    if (fd < 0) return "";
    file_calls().close(fd);
    return name;
}

Placed place_file(const std::string& from, const std::string& to, std::string* error) {
    // The picture reaches the disk before it gets its name, so a crash never leaves a
    // named file with nothing in it.
    FileCalls& io = file_calls();
    const int fd = io.open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    // The permissions change before the flush so that fsync covers them too. The chain stops at
    // the first failure, whose errno is saved before close.
    const bool flushed = fd >= 0 && ::fchmod(fd, picture_mode()) == 0 && io.fsync(fd) == 0;
    const int why = errno;
    if (fd >= 0) io.close(fd);
    if (!flushed) {
        say(error, from + ": " + std::strerror(why));
        return Placed::Failed;
    }
    // A hard link is made only under a free name; then the temporary name goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        sync_folder(to);
        return Placed::Done;
    }
    // `from` is left in place, so the caller can try another name with it, as write_new does.
    if (errno == EEXIST) return Placed::Taken;
    // Cards formatted without hard links: a rename that refuses to replace.
    if (link_or_move(from, to, false)) {
        sync_folder(to);
        return Placed::Done;
    }
    if (errno == EEXIST) return Placed::Taken;
    say(error, "cannot name the file " + to + ": " + std::strerror(errno));
    return Placed::Failed;
}

std::string keep_aside(const std::string& path, const std::string& tag, std::string* error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        say(error, "cannot keep " + path + ": " + std::strerror(errno));
        return "";
    }
    // lstat does not follow links, so a link counts as not regular and is itself moved.
    const bool regular = S_ISREG(st.st_mode);
    // The stamp is taken once, so the attempts differ only in their counter: the plain stem, then
    // "-2", up to "-999".
    const std::string stem = path + "." + tag + "-" + date_stamp();
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        // A file system without hard links still lets the file be moved.
        if (link_or_move(path, name, regular) || (regular && errno != EEXIST && link_or_move(path, name, false))) {
            sync_folder(name);
            return name;
        }
        if (errno != EEXIST) break;
    }
    say(error, "cannot keep " + path + " aside: " + std::strerror(errno));
    return "";
}

void clear_old_temps(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        // Unlike clear_stale_temps, this goes by age and not by whether the writer lives: the pid
        // only has to parse.
        if (temp_writer(e->d_name) == 0) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if ((S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && now - st.st_mtime > 60)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace sw
