#include "files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "clock.h"
#include "ini.h"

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
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool write_atomically(const std::string& path, const std::string& data, std::string* error) {
    return replace_file(path, data, error);
}

bool read_whole(const std::string& path, std::string& out, std::string* error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        set(error, errno == ENOENT ? "missing" : std::string(std::strerror(errno)));
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            set(error, std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

bool copy_atomically(const std::string& from, const std::string& to, std::string* error) {
    std::string data, why;
    if (!read_whole(from, data, &why)) {
        set(error, "cannot read " + from + ": " + why);
        return false;
    }
    return write_atomically(to, data, error);
}

bool append_line(const std::string& path, const std::string& line, std::string* error) {
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        set(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    const std::string text = line + "\n";
    const bool ok = write_all(fd, text.data(), text.size());
    if (!ok) set(error, "cannot append to " + path + ": " + std::strerror(errno));
    ::close(fd);
    return ok;
}

std::string local_stamp(double t) {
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
