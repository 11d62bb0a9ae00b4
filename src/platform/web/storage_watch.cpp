#include "storage_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace sw {

// Name, inode, size and modification time of every file: a file replaced by a rename
// has a new inode even when its size and time happen to match.
std::string StorageWatch::scan() const {
    std::vector<std::string> rows;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) != 0) continue;
        rows.push_back(entry.path().filename().string() + ":" + std::to_string(st.st_ino) + ":" +
                       std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                       std::to_string(st.st_mtim.tv_nsec));
    }
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
}

bool StorageWatch::changed() {
    std::string now = scan();
    if (now == signature_) return false;
    signature_ = std::move(now);
    return true;
}

}  // namespace sw
