/*
 * Gives the desktop services whole-file reads, writes and timestamps on top of the file store.
 * write_atomically and read_whole wrap its calls, and write_new chains three of them: make a
 * temporary, fill it, then place it under the first free name. append_line works on the target
 * directly, with its own open and write loop, because it adds to a file instead of replacing it.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "clock.h"
#include "file_store.h"

namespace sw::desktop {

namespace {

void set(std::string* error, const std::string& what) {
    if (error) *error = what;
}

bool write_all(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Stopping on 0 as well keeps a write that makes no progress from looping forever.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool write_atomically(const std::string& path, const std::string& data, std::string* error) {
    return replace_file(path, data, error);
}

bool read_whole(const std::string& path, std::string& out, std::string* error, size_t limit) {
    switch (read_file(path, out, error, limit)) {
        case ReadResult::Read: return true;
        // read_file leaves `error` untouched for a missing file, so the word is set here.
        case ReadResult::Missing: set(error, "missing"); break;
        case ReadResult::TooLarge:
        case ReadResult::NotAFile:
        case ReadResult::Failed: break;
    }
    // The prefix that read_file keeps for a file that is too large is dropped, so callers get the
    // whole text or none.
    out.clear();
    return false;
}

std::string write_new(const std::vector<std::string>& names, const std::string& data, std::string* error) {
    if (names.empty()) return "";
    std::string why;
    // The temporary lies beside the first name, and links and renames work only within one file
    // system, so the other names should be on it too.
    const std::string tmp = make_temp_beside(names.front(), &why);
    if (tmp.empty() || !replace_file(tmp, data, &why)) {
        if (!tmp.empty()) ::unlink(tmp.c_str());
        set(error, why);
        return "";
    }
    // With "a.png" taken and "a-2.png" free, the first try gives Taken and the second returns
    // "a-2.png". Failed ends the search, keeping the reason from place_file.
    for (const std::string& name : names) {
        const Placed placed = place_file(tmp, name, &why);
        if (placed == Placed::Done) return name;
        if (placed == Placed::Failed) break;
        why = "every name is taken";
    }
    ::unlink(tmp.c_str());
    set(error, why);
    return "";
}

bool append_line(const std::string& path, const std::string& line, std::string* error) {
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        set(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        set(error, "cannot append to " + path + ": it is not a regular file");
        ::close(fd);
        return false;
    }
    // Line and newline are joined first so that one write can carry both; with O_APPEND it lands
    // at the file's current end.
    const std::string text = line + "\n";
    const bool ok = write_all(fd, text.data(), text.size());
    if (!ok) set(error, "cannot append to " + path + ": " + std::strerror(errno));
    ::close(fd);
    return ok;
}

std::string local_stamp(double t) {
    // floor rounds down below zero as well: -0.5 becomes -1, where a cast would give 0.
    const LocalTime l = local_time(std::floor(t));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", l.year, l.month, l.day, l.hour, l.minute,
                  l.second);
    return buf;
}

std::string file_stamp(double t) {
    const LocalTime l = local_time(std::floor(t));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", l.year, l.month, l.day, l.hour, l.minute, l.second);
    return buf;
}

}  // namespace sw::desktop
