// Faults made by real means for the tests of saving: a disk that is full, a data
// folder that a file has taken the place of. Tests run as root in CI, where a
// read-only folder stops nothing; these stop root too.
#pragma once
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace sw::test {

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
