// INI files in the game's data folder: sections of key=value lines, every value a
// number. A file is opened, read and written, and closed within one handler; only
// close writes, by replacing the file whole (file_store.h), so either the old keys or
// the new ones are on the disk. An IniFile dropped without close writes nothing.
//
// Reading takes what a plain text editor may have made of the file: CRLF or CR line
// ends, a byte-order mark, UTF-16 with its mark, a "; comment" or "# comment" after
// a value, NUL bytes at a line's ends. A missing key, a value that is not a number,
// NaN or infinity read as the default; of a key given twice the last one counts.
// Keys that cannot be read, and keys that stand before the first section, are kept
// when the file is written again.
//
// Opening tells "no file yet" (defaults) from a file that is there but cannot be
// read (an error of the disk, a folder or FIFO in its place) and from one damaged
// beyond its keys (lines that are none of the above, or more than kMaxReadBytes).
// A file that cannot be read is never written over; IniStorage keeps unreadable
// and damaged files aside before the game goes on.
#pragma once
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "file_store.h"

namespace sw {

// How a file's new contents reach the disk; false (with a reason) if they did not.
using FileWriter = std::function<bool(const std::string& path, const std::string& data, std::string* error)>;

class IniFile {
public:
    enum class Found {
        Nothing,     // no file: every key reads as its default
        Keys,        // a file the game can read whole
        Damaged,     // a file with keys that can be read and more that cannot
        Unreadable,  // a file that is there but cannot be read at all
    };

    IniFile() = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    IniFile(IniFile&& o) noexcept { *this = std::move(o); }
    IniFile& operator=(IniFile&& o) noexcept;

    // False if the file is there but cannot be read: it then reads as defaults and
    // close never replaces it.
    bool open(const std::string& path);
    Found found() const { return found_; }
    double read(const std::string& section, const std::string& key, double def) const;
    void write(const std::string& section, const std::string& key, double value);
    void remove(const std::string& section, const std::string& key);
    // Writes the file if it changed; false if that failed (the old file is then intact).
    bool close();
    bool is_open() const { return open_; }
    // Why the last open or close failed.
    const std::string& error() const { return error_; }
    // Where close writes; by default replace_file.
    void set_writer(FileWriter writer) { writer_ = std::move(writer); }

    // The keys of a file's text, as open reads them (tests and the fuzzer feed text
    // here); false if some of the text is not keys. Such keys live in memory only:
    // without open, close writes nothing.
    bool load(std::string_view text);
    // The text close would write.
    std::string text() const;

    // Shortest text that reads back as exactly the same number.
    static std::string format(double value);

private:
    friend class IniStorage;

    struct Entry {
        std::string key, value;
        bool live = true;  // false once removed; the slot keeps the key's place
    };
    struct Section {
        std::string name;  // "" for the keys before the first section
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;
    };
    bool load_line(std::string_view line, size_t& current);
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;
    Section& section(const std::string& name);
    void set(Section& s, std::string_view key, std::string value);

    std::string path_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> index_;
    FileWriter writer_;
    std::function<void(bool)> on_close_;
    std::string error_;
    Found found_ = Found::Nothing;
    ReadResult read_ = ReadResult::Missing;
    bool open_ = false;
    bool dirty_ = false;
    bool readable_ = true;  // false when the file is there but could not be read
};

// The folder where the game keeps its INI files. A file found damaged or unreadable
// is kept aside under a dated name ("gamedata.ini.damaged-20261225-101500") and the
// player is told once; the game goes on from the keys that could be read. If it
// cannot be kept, it is left alone and nothing is written over it. A file that read
// well earlier in the run and fails now is a failing disk, not a damaged file: it
// stays where it is and is not written over while it cannot be read.
class IniStorage {
public:
    explicit IniStorage(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    IniFile open(const std::string& name) const;
    // Every file opened from here on is written through `writer` (an empty one puts
    // back the atomic replacement).
    void set_writer(FileWriter writer) { writer_ = std::move(writer); }
    // Told, in a sentence for the player, of a file that could not be read; by
    // default the sentence goes to standard error.
    void set_reporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }
    // Told of each close of a file opened here: its name, and whether its keys are on
    // the disk (true too when there was nothing to write).
    void set_on_closed(std::function<void(const std::string&, bool)> on_closed) { on_closed_ = std::move(on_closed); }

private:
    void tell(const std::string& about, const std::string& sentence) const;

    std::string folder_;
    FileWriter writer_;
    std::function<void(const std::string&)> reporter_;
    std::function<void(const std::string&, bool)> on_closed_;
    mutable std::set<std::string> told_;
    mutable std::set<std::string> read_before_;  // files read whole in this run
};

}  // namespace sw
