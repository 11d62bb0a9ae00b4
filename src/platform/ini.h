// INI files in the game's data folder: sections of key=value lines, every value a
// number. A file is opened, read and written, and closed within one handler.
// Closing writes the changes, if any, by replacing the file atomically (a temporary
// file of its own, flushed and renamed over the old one), so a crash or a full disk
// never leaves a torn or empty file: either the old keys or the new ones are there.
//
// Reading is forgiving and takes time in proportion to the file: a missing file or
// key, a value that is not a number, NaN or infinity, and lines that are not
// key=value all read as the default; a leading byte-order mark and CR line ends are
// skipped; of a key given twice the last one counts. Keys that cannot be read, and
// keys that stand before the first section, are kept when the file is written again.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

// How a file's new contents reach the disk; false (with a reason) if they did not.
using FileWriter = std::function<bool(const std::string& path, const std::string& data, std::string* error)>;

// Writes `data` to a fresh temporary file beside `path` (created exclusively, so a
// link planted there is never followed), flushes it and renames it over `path`;
// missing parent folders are made. A crash leaves the old file or the new one, and
// on failure the old file is untouched. Temporary files left by writers that were
// killed are cleared away by the next write of the same file.
bool replace_file(const std::string& path, const std::string& data, std::string* error = nullptr);

// An empty file beside `path`, made exclusively under a name of its own, for writers
// that need a path to write into; "" if it cannot be made.
std::string make_temp_beside(const std::string& path, std::string* error = nullptr);

// Gives a finished file at `from` the name `to`, but only if nothing has that name
// yet: an existing file is never replaced. The file is flushed to the disk first.
// On Taken and Failed `from` stays.
enum class Placed { Done, Taken, Failed };
Placed place_file(const std::string& from, const std::string& to, std::string* error = nullptr);

class IniFile {
public:
    IniFile() = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    IniFile(IniFile&& o) noexcept { *this = std::move(o); }
    IniFile& operator=(IniFile&& o) noexcept;
    ~IniFile() { close(); }

    // False if the file is there but cannot be read: it then reads as defaults and
    // close never replaces it.
    bool open(const std::string& path);
    double read(const std::string& section, const std::string& key, double def) const;
    void write(const std::string& section, const std::string& key, double value);
    void remove(const std::string& section, const std::string& key);
    // Writes the file if it changed; false if that failed (the old file is then intact).
    bool close();
    bool is_open() const { return open_; }
    // Why the last close failed.
    const std::string& error() const { return error_; }
    // Where close writes; by default replace_file.
    void set_writer(FileWriter writer) { writer_ = std::move(writer); }

    // The keys of a file's text, as open reads them (tests and the fuzzer feed text
    // here). Such keys live in memory only: without open, close writes nothing.
    void load(std::string_view text);
    // The text close would write.
    std::string text() const;

    // Shortest text that reads back as exactly the same number.
    static std::string format(double value);

private:
    struct Entry {
        std::string key, value;
        bool live = true;  // false once removed; the slot keeps the key's place
    };
    struct Section {
        std::string name;  // "" for the keys before the first section
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;
    };
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;
    Section& section(const std::string& name);
    void set(Section& s, std::string_view key, std::string value);

    std::string path_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> index_;
    FileWriter writer_;
    std::string error_;
    bool open_ = false;
    bool dirty_ = false;
    bool readable_ = true;  // false when the file is there but could not be read
};

// The folder where the game keeps its INI files.
class IniStorage {
public:
    explicit IniStorage(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    IniFile open(const std::string& name) const {
        IniFile f;
        f.open(path(name));
        if (writer_) f.set_writer(writer_);
        return f;
    }
    // Every file opened from here on is written through `writer` (an empty one puts
    // back the atomic replacement).
    void set_writer(FileWriter writer) { writer_ = std::move(writer); }

private:
    std::string folder_;
    FileWriter writer_;
};

}  // namespace sw
