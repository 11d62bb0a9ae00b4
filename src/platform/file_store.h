// How the game's files reach the disk and come back from it. A file is only ever
// read if it is a regular one (a FIFO or a device planted under its name would
// block or never end) and never past a size no real file of the game comes near. A
// file is only ever written whole: into a fresh temporary file beside it, created
// exclusively so that nothing planted under that name (a file, a link) is opened,
// flushed, and renamed over the old one. A crash, a full disk or a failing card
// leaves the old file or the new one, never a torn one.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace sw {

// Far beyond any save, settings or reminders file the game writes.
constexpr size_t kMaxReadBytes = size_t(1) << 20;

enum class ReadResult {
    Read,      // the whole file is in `text`
    Missing,   // nothing has that name
    TooLarge,  // `text` holds its first kMaxReadBytes bytes
    NotAFile,  // a folder, a FIFO, a device or a socket has the name
    Failed,    // the disk would not give it (`error` says why)
};

// Reads a regular file whole. A link in the file's place is read through; what it
// points to must be a regular file too.
ReadResult read_file(const std::string& path, std::string& text, std::string* error = nullptr,
                     size_t limit = kMaxReadBytes);

// Writes `data` to a fresh temporary file beside `path`, flushes it and renames it
// over `path`; missing parent folders are made. The file is the player's alone (it
// holds their save, settings, reminders or log). On failure the old file is
// untouched and no temporary file is left. Temporary files left by writers that
// were killed are cleared away by the next write of the same file.
bool replace_file(const std::string& path, const std::string& data, std::string* error = nullptr);

// An empty file beside `path`, made exclusively under a name of its own, for writers
// that need a path to write into; "" if it cannot be made.
std::string make_temp_beside(const std::string& path, std::string* error = nullptr);

// Gives a finished file at `from` the name `to`, but only if nothing has that name
// yet: an existing file is never replaced. The file is flushed to the disk first and
// may then be read by whoever may read the user's pictures, as the umask says. On
// Taken and Failed `from` stays.
enum class Placed { Done, Taken, Failed };
Placed place_file(const std::string& from, const std::string& to, std::string* error = nullptr);

// Keeps what stands at `path` under `path` + "." + `tag` + "-" + the date and time
// (and "-2", "-3" if that is taken), never replacing anything. A regular file gets
// the second name as well and stays where it was (the next write replaces it);
// anything else is moved. The new name, or "" with the reason in `error`.
std::string keep_aside(const std::string& path, const std::string& tag, std::string* error = nullptr);

// Removes the temporary files of the game's writers in `folder` that are more than
// a minute old: what a crash or a kill left behind.
void clear_old_temps(const std::string& folder);

// The system calls behind every read and write above, in one place, so that the
// tests can make any of them fail as a failing disk would.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buf, size_t n);
    ssize_t (*write)(int fd, const void* buf, size_t n);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*close)(int fd);
};
FileCalls& file_calls();

}  // namespace sw
