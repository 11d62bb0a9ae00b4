/*
 * Sends each line to the call log, to standard error when verbose, and to a file that the first
 * line opens and the destructor closes.
 */
#include "debug_log.h"

#include <filesystem>
#include <system_error>

namespace sw::desktop {

FileLog::FileLog(std::string data_dir, CallLog& calls, bool verbose)
    : data_dir_(std::move(data_dir)), calls_(calls), verbose_(verbose) {}

FileLog::~FileLog() {
    if (file_) std::fclose(file_);
}

void FileLog::line(const std::string& text) {
    calls_.add("log " + text);
    if (verbose_) std::fprintf(stderr, "%s\n", text.c_str());
    // Opened at the first line, so a run that says nothing leaves the last log alone.
    if (!opened_) {
        opened_ = true;
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(data_dir_, ec);
        const fs::path path = fs::path(data_dir_) / "debug.log";
        // Moved aside before the open below, whose "w" mode would empty the earlier run's log.
        if (fs::is_regular_file(path, ec)) fs::rename(path, fs::path(data_dir_) / "debug.log.1", ec);
        file_ = std::fopen(path.c_str(), "we");
    }
    if (!file_) return;
    std::fprintf(file_, "%s\n", text.c_str());
    // Flushed line by line, so a crash of the game loses nothing already logged.
    std::fflush(file_);
}

}  // namespace sw::desktop
