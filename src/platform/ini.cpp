#include "ini.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sw {

namespace {

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

bool parse_number(const std::string& text, double& out) {
    std::string t = trim(text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    if (t.empty()) return false;
    const char* first = t.data();
    if (*first == '+') ++first;
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool write_all(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

IniFile& IniFile::operator=(IniFile&& o) noexcept {
    if (this != &o) {
        close();
        path_ = std::move(o.path_);
        sections_ = std::move(o.sections_);
        open_ = o.open_;
        dirty_ = o.dirty_;
        o.open_ = o.dirty_ = false;  // only one of the two may write the file
    }
    return *this;
}

std::string IniFile::format(double value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

bool IniFile::open(const std::string& path) {
    close();
    path_ = path;
    sections_.clear();
    open_ = true;
    dirty_ = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // a missing file is an empty one
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        if (line.find('\0') != std::string::npos) continue;  // not text
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            const size_t close_at = t.find(']');
            if (close_at == std::string::npos) continue;
            const std::string name = trim(t.substr(1, close_at - 1));
            current = find(name);
            if (!current) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string::npos || !current) continue;
        const std::string key = trim(t.substr(0, eq));
        if (key.empty()) continue;
        const std::string value = trim(t.substr(eq + 1));
        bool replaced = false;
        for (auto& kv : current->keys)
            if (kv.first == key) {
                kv.second = value;
                replaced = true;
            }
        if (!replaced) current->keys.emplace_back(key, value);
    }
    return true;
}

IniFile::Section* IniFile::find(const std::string& section) {
    for (auto& s : sections_)
        if (s.name == section) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::find(const std::string& section) const {
    for (auto& s : sections_)
        if (s.name == section) return &s;
    return nullptr;
}

double IniFile::read(const std::string& section, const std::string& key, double def) const {
    const Section* s = find(section);
    if (!s) return def;
    for (const auto& kv : s->keys)
        if (kv.first == key) {
            double v;
            return parse_number(kv.second, v) ? v : def;
        }
    return def;
}

void IniFile::write(const std::string& section, const std::string& key, double value) {
    if (!open_) return;
    const std::string text = std::isfinite(value) ? format(value) : std::string("0");
    Section* s = find(section);
    if (!s) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    for (auto& kv : s->keys)
        if (kv.first == key) {
            if (kv.second != text) {
                kv.second = text;
                dirty_ = true;
            }
            return;
        }
    s->keys.emplace_back(key, text);
    dirty_ = true;
}

void IniFile::remove(const std::string& section, const std::string& key) {
    Section* s = find(section);
    if (!s) return;
    const auto before = s->keys.size();
    std::erase_if(s->keys, [&](const auto& kv) { return kv.first == key; });
    if (s->keys.size() != before) dirty_ = true;
}

bool IniFile::close() {
    if (!open_) return true;
    open_ = false;
    if (!dirty_) return true;
    dirty_ = false;
    std::ostringstream out;
    for (const auto& s : sections_) {
        out << '[' << s.name << "]\n";
        for (const auto& kv : s.keys) out << kv.first << '=' << kv.second << '\n';
    }
    const std::string data = out.str();
    std::error_code ec;
    const std::filesystem::path target(path_);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && write_all(fd, data) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path_.c_str()) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "could not save %s: %s\n", path_.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

}  // namespace sw
