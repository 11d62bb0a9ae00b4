#include "ini.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "number_text.h"

namespace sw {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// Blanks, and the NUL bytes some editors and crashed writers leave at a line's ends.
std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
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
    return parse_double(t, out);
}

void put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Windows' Notepad saves "Unicode" as UTF-16 with a byte-order mark; the keys are
// read from its UTF-8 form. A lone surrogate becomes the replacement character.
bool utf16_to_utf8(std::string_view text, std::string& out) {
    if (text.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE;
    if (!little && !(b0 == 0xFE && b1 == 0xFF)) return false;
    auto unit = [&](size_t i) {
        const auto lo = static_cast<unsigned char>(text[i + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(text[i + (little ? 1 : 0)]);
        return char32_t(hi << 8 | lo);
    };
    out.clear();
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < text.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        put_utf8(out, c);
    }
    return true;
}

}  // namespace

IniFile& IniFile::operator=(IniFile&& o) noexcept {
    if (this != &o) {
        path_ = std::move(o.path_);
        sections_ = std::move(o.sections_);
        index_ = std::move(o.index_);
        writer_ = std::move(o.writer_);
        on_close_ = std::move(o.on_close_);
        error_ = std::move(o.error_);
        found_ = o.found_;
        read_ = o.read_;
        open_ = o.open_;
        dirty_ = o.dirty_;
        readable_ = o.readable_;
        o.open_ = o.dirty_ = false;  // only one of the two may write the file
    }
    return *this;
}

std::string IniFile::format(double value) { return format_double(value); }

bool IniFile::open(const std::string& path) {
    path_ = path;
    sections_.clear();
    index_.clear();
    error_.clear();
    open_ = true;
    dirty_ = false;
    readable_ = true;
    std::string text;
    read_ = read_file(path, text, &error_);
    switch (read_) {
        case ReadResult::Missing:
            found_ = Found::Nothing;
            return true;
        case ReadResult::Read:
            found_ = load(text) ? Found::Keys : Found::Damaged;
            return true;
        case ReadResult::TooLarge:
            // Its first part still holds the keys the game wrote at the top; the line
            // the limit cuts through is not one of them.
            text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
            load(text);
            found_ = Found::Damaged;
            return true;
        case ReadResult::NotAFile:
        case ReadResult::Failed:
            break;
    }
    // A file that is there but cannot be read must not be replaced by the few keys
    // written now: it reads as defaults and keeps its contents.
    found_ = Found::Unreadable;
    readable_ = false;
    return false;
}

bool IniFile::load(std::string_view text) {
    sections_.clear();
    index_.clear();
    std::string wide;
    if (utf16_to_utf8(text, wide)) text = wide;
    size_t current = size_t(-1);
    bool understood = true;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        understood &= load_line(text.substr(pos, end - pos), current);
        pos = end + 1;
    }
    return understood;
}

// One line into its section; false if it is none of the things an INI line may be.
bool IniFile::load_line(std::string_view line, size_t& current) {
    const std::string_view t = line_start(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') return true;
    // NUL bytes within a line, or bytes that are never text, are no key of ours.
    if (t.find_first_of(std::string_view("\0\xFE\xFF", 3)) != std::string_view::npos) return false;
    if (t.front() == '[') {
        const size_t close_at = t.find(']');
        if (close_at == std::string_view::npos) return false;
        const std::string name(trim(t.substr(1, close_at - 1)));
        section(name);
        current = index_[name];
        return true;
    }
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = trim(t.substr(0, eq));
    if (key.empty()) return false;
    if (current == size_t(-1)) {
        section("");
        current = index_[""];
    }
    std::string_view value = t.substr(eq + 1);
    value = trim(value.substr(0, value.find_first_of(";#")));
    set(sections_[current], key, std::string(value));
    return true;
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
    if (!dirty_) {
        if (on_close_) on_close_(true);
        return true;
    }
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
    if (on_close_) on_close_(ok);
    return ok;
}

void IniStorage::tell(const std::string& about, const std::string& sentence) const {
    if (!told_.insert(about).second) return;
    if (reporter_) reporter_(sentence);
    else std::fprintf(stderr, "silkward: %s\n", sentence.c_str());
}

IniFile IniStorage::open(const std::string& name) const {
    const std::string where = path(name);
    IniFile f;
    bool readable = f.open(where);
    // A disk that failed once may answer the next time; a folder or a FIFO stays one.
    for (int again = 0; !readable && f.read_ == ReadResult::Failed && again < 2; ++again) readable = f.open(where);
    if (writer_) f.set_writer(writer_);
    if (on_closed_) f.on_close_ = [on_closed = on_closed_, name](bool stored) { on_closed(name, stored); };
    if (f.found() == IniFile::Found::Keys || f.found() == IniFile::Found::Nothing) {
        read_before_.insert(name);
        return f;
    }
    if (f.found() == IniFile::Found::Unreadable && read_before_.count(name)) {
        tell(where, name + " cannot be read just now (" + f.error_ + "): nothing is saved to it until it can be read");
        return f;
    }

    std::error_code ec;
    if (std::filesystem::exists(folder_, ec) && !std::filesystem::is_directory(folder_, ec)) {
        tell(folder_, "The game's data folder " + folder_ + " is a file, not a folder: nothing can be saved");
        return f;
    }
    const bool damaged = f.found() == IniFile::Found::Damaged;
    const std::string trouble = f.error_.empty() ? std::string("lines that are not keys") : f.error_;
    std::string why;
    const std::string kept = keep_aside(where, damaged ? "damaged" : "unreadable", &why);
    if (kept.empty()) {
        // Nothing of it is lost as long as nothing is written over it.
        f.readable_ = false;
        f.error_ = why;
        tell(where, name + " could not be read (" + trouble + ") nor kept aside (" + why +
                        "): nothing is saved to it until it can be read");
        return f;
    }
    // What could be read, and what is written now, goes in its place at close.
    f.readable_ = true;
    f.dirty_ = true;
    f.error_.clear();
    const std::string kept_name = std::filesystem::path(kept).filename().string();
    if (damaged)
        tell(where, name + " was damaged (" + trouble +
                        "): the game goes on from what could be read, and the file as it was is kept as " + kept_name);
    else
        tell(where,
             name + " could not be read (" + trouble + "): it is kept as " + kept_name + " and the game starts afresh");
    return f;
}

}  // namespace sw
