// INI files in the game's data folder: sections of key=value lines, every value a
// number. A file is opened, read and written, and closed within one handler.
// Closing writes the changes, if any, by replacing the file atomically (a temporary
// file, flushed and renamed over the old one), so a crash or a full disk never
// leaves a torn or empty file: either the old keys or the new ones are there.
//
// Reading is forgiving: a missing file or key, a value that is not a number, NaN
// or infinity, and lines that are not key=value all read as the default; keys that
// cannot be read are still kept when the file is written again.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sw {

class IniFile {
public:
    IniFile() = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    IniFile(IniFile&& o) noexcept { *this = std::move(o); }
    IniFile& operator=(IniFile&& o) noexcept;
    ~IniFile() { close(); }

    bool open(const std::string& path);
    double read(const std::string& section, const std::string& key, double def) const;
    void write(const std::string& section, const std::string& key, double value);
    void remove(const std::string& section, const std::string& key);
    // Writes the file if it changed; false if that failed (the old file is then intact).
    bool close();
    bool is_open() const { return open_; }

    // Shortest text that reads back as exactly the same number.
    static std::string format(double value);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;

    std::string path_;
    std::vector<Section> sections_;
    bool open_ = false;
    bool dirty_ = false;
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
        return f;
    }

private:
    std::string folder_;
};

}  // namespace sw
