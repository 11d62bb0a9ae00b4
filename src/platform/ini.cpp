#include "ini.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "decimal.h"

namespace sw {

// --- whole-file writes ------------------------------------------------------------------

namespace {

void say(std::string* error, const std::string& what) {
    if (error) *error = what;
}

std::string folder_of(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Temporary files are named after their target and the writer's process, so that a
// later write can tell the leftovers of a killed writer from a write in progress.
std::string temp_prefix(const std::string& path) {
    return std::filesystem::path(path).filename().string() + ".tmp-";
}

void clear_stale_temps(const std::string& path) {
    const std::string prefix = temp_prefix(path);
    DIR* dir = ::opendir(folder_of(path).c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        long pid = 0;
        const char* p = name + prefix.size();
        const auto [end, ec] = std::from_chars(p, p + std::strlen(p), pid);
        if (ec != std::errc() || *end != '-' || pid <= 0 || pid == long(::getpid())) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may still be at work
        ::unlinkat(::dirfd(dir), name, 0);
    }
    ::closedir(dir);
}

bool write_all(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The rename lives in the folder; flushing it too makes it survive a power cut.
void sync_folder(const std::string& path) {
    const int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// New files get the usual permissions, as the user's umask has them.
mode_t file_mode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mode_t(0644 & ~mask);
    }();
    return mode;
}

// mkstemp opens with O_CREAT | O_EXCL: the name is new, and nothing planted under it
// (a file, a link) is ever opened.
int open_temp(const std::string& path, std::string& name, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_of(path), ec);
    clear_stale_temps(path);
    std::string pattern = path + ".tmp-" + std::to_string(long(::getpid())) + "-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        say(error, "cannot create a temporary file beside " + path + ": " + std::strerror(errno));
        return -1;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fchmod(fd, file_mode());
    name = pattern;
    return fd;
}

}  // namespace

bool replace_file(const std::string& path, const std::string& data, std::string* error) {
    std::string tmp;
    const int fd = open_temp(path, tmp, error);
    if (fd < 0) return false;
    bool ok = write_all(fd, data) && ::fsync(fd) == 0;
    int why = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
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

std::string make_temp_beside(const std::string& path, std::string* error) {
    std::string name;
    const int fd = open_temp(path, name, error);
    if (fd < 0) return "";
    ::close(fd);
    return name;
}

Placed place_file(const std::string& from, const std::string& to, std::string* error) {
    // The picture reaches the disk before it gets its name, so a crash never leaves a
    // named file with nothing in it.
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!flushed) {
        if (error) *error = from + ": " + std::strerror(errno);
        return Placed::Failed;
    }
    // A hard link is made only under a free name; then the temporary name goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        sync_folder(to);
        return Placed::Done;
    }
    if (errno == EEXIST) return Placed::Taken;
#if defined(__linux__) && defined(SYS_renameat2) && !defined(__EMSCRIPTEN__)
    // Cards formatted without hard links: a rename that refuses to replace.
    constexpr unsigned kNoReplace = 1;
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kNoReplace) == 0) {
        sync_folder(to);
        return Placed::Done;
    }
    if (errno == EEXIST) return Placed::Taken;
#endif
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return Placed::Taken;
    if (errno != ENOENT || std::rename(from.c_str(), to.c_str()) != 0) {
        say(error, "cannot name the file " + to + ": " + std::strerror(errno));
        return Placed::Failed;
    }
    sync_folder(to);
    return Placed::Done;
}

// --- reading and writing keys -------------------------------------------------------------

namespace {

std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// Some editors begin a UTF-8 file with a byte-order mark, and files pasted together
// carry more of them; a mark before a line's text is not part of it.
std::string_view line_start(std::string_view line) {
    std::string_view t = trim(line);
    while (t.substr(0, 3) == "\xEF\xBB\xBF") t = trim(t.substr(3));
    return t;
}

bool parse_number(std::string_view text, double& out) {
    std::string_view t = trim(text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    double v = 0;
    if (!parse_double(t, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

IniFile& IniFile::operator=(IniFile&& o) noexcept {
    if (this != &o) {
        close();
        path_ = std::move(o.path_);
        sections_ = std::move(o.sections_);
        index_ = std::move(o.index_);
        writer_ = std::move(o.writer_);
        error_ = std::move(o.error_);
        open_ = o.open_;
        dirty_ = o.dirty_;
        readable_ = o.readable_;
        o.open_ = o.dirty_ = false;  // only one of the two may write the file
    }
    return *this;
}

std::string IniFile::format(double value) { return format_double(value); }

bool IniFile::open(const std::string& path) {
    close();
    path_ = path;
    sections_.clear();
    index_.clear();
    error_.clear();
    open_ = true;
    dirty_ = false;
    readable_ = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;  // a missing file is an empty one
        // A file that is there but cannot be read must not be replaced by the few keys
        // written now: it reads as defaults and keeps its contents.
        error_ = "cannot read " + path + ": " + std::strerror(errno);
        readable_ = false;
        return false;
    }
    std::string text;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = "cannot read " + path + ": " + std::strerror(errno);
            readable_ = false;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
    }
    ::close(fd);
    load(text);
    return true;
}

void IniFile::load(std::string_view text) {
    sections_.clear();
    index_.clear();
    size_t current = size_t(-1);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.find('\0') != std::string_view::npos) continue;  // not text
        const std::string_view t = line_start(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            const size_t close_at = t.find(']');
            if (close_at == std::string_view::npos) continue;
            const std::string name(trim(t.substr(1, close_at - 1)));
            section(name);
            current = index_[name];
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim(t.substr(0, eq));
        if (key.empty()) continue;
        if (current == size_t(-1)) {
            section("");
            current = index_[""];
        }
        set(sections_[current], key, std::string(trim(t.substr(eq + 1))));
    }
}

std::string IniFile::text() const {
    std::string out;
    // Keys before any section header must come first to stay where they were.
    for (const Section& s : sections_) {
        if (!s.name.empty()) continue;
        for (const Entry& e : s.entries)
            if (e.live) out.append(e.key).append("=").append(e.value).append("\n");
    }
    for (const Section& s : sections_) {
        if (s.name.empty()) continue;
        out.append("[").append(s.name).append("]\n");
        for (const Entry& e : s.entries)
            if (e.live) out.append(e.key).append("=").append(e.value).append("\n");
    }
    return out;
}

IniFile::Section* IniFile::find(const std::string& section) {
    const auto it = index_.find(section);
    return it == index_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Section* IniFile::find(const std::string& section) const {
    const auto it = index_.find(section);
    return it == index_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::section(const std::string& name) {
    if (Section* s = find(name)) return *s;
    index_.emplace(name, sections_.size());
    sections_.push_back(Section{name, {}, {}});
    return sections_.back();
}

void IniFile::set(Section& s, std::string_view key, std::string value) {
    std::string k(key);
    const auto it = s.index.find(k);
    if (it != s.index.end()) {
        Entry& e = s.entries[it->second];
        e.value = std::move(value);
        e.live = true;
        return;
    }
    s.index.emplace(k, s.entries.size());
    s.entries.push_back(Entry{std::move(k), std::move(value), true});
}

double IniFile::read(const std::string& section, const std::string& key, double def) const {
    const Section* s = find(section);
    if (!s) return def;
    const auto it = s->index.find(key);
    if (it == s->index.end() || !s->entries[it->second].live) return def;
    double v;
    return parse_number(s->entries[it->second].value, v) ? v : def;
}

void IniFile::write(const std::string& section, const std::string& key, double value) {
    std::string text = std::isfinite(value) ? format(value) : std::string("0");
    Section& s = this->section(section);
    const auto it = s.index.find(key);
    if (it != s.index.end() && s.entries[it->second].live && s.entries[it->second].value == text) return;
    set(s, key, std::move(text));
    dirty_ = true;
}

void IniFile::remove(const std::string& section, const std::string& key) {
    Section* s = find(section);
    if (!s) return;
    const auto it = s->index.find(key);
    if (it == s->index.end() || !s->entries[it->second].live) return;
    s->entries[it->second].live = false;
    s->entries[it->second].value.clear();
    dirty_ = true;
}

bool IniFile::close() {
    if (!open_) return true;
    open_ = false;
    if (!dirty_) return true;
    dirty_ = false;
    bool ok = false;
    if (!readable_) {
        // error_ still says why the file could not be read.
    } else {
        const std::string data = text();
        error_.clear();
        ok = writer_ ? writer_(path_, data, &error_) : replace_file(path_, data, &error_);
        if (!ok && error_.empty()) error_ = "the write failed";
    }
    if (!ok) std::fprintf(stderr, "could not save %s: %s\n", path_.c_str(), error_.c_str());
    return ok;
}

}  // namespace sw
