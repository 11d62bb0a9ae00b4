// Small file helpers the desktop services share: whole-file reads, writes that
// replace a file atomically (the same way the INI files are saved), and the local
// timestamps written into logs and file names.
#pragma once
#include <string>
#include <vector>

#include "file_store.h"

namespace sw::desktop {

// Writes `data` to a temporary file of its own beside `path` (made exclusively, never
// through a planted link), flushes it to the disk and renames it over `path`, so a
// crash leaves either the old file or the new one. Missing parent folders are
// created. On failure the old file is untouched and `error` says why.
bool write_atomically(const std::string& path, const std::string& data, std::string* error = nullptr);

// Writes `data` under the first of `names` that nothing has yet, whole or not at all,
// and never over a file (or a link) that is there. The name it took, or "" with the
// reason in `error`. The file may be read as the user's pictures are.
std::string write_new(const std::vector<std::string>& names, const std::string& data, std::string* error = nullptr);

// False if the file is missing, is not a regular file, is larger than `limit` or
// cannot be read; `error` says which ("missing" for the first).
bool read_whole(const std::string& path, std::string& out, std::string* error = nullptr,
                size_t limit = kMaxReadBytes);

// Appends one line (a newline is added) in a single write, creating the file (the
// player's alone) if needed. Only a regular file is appended to: never a link's
// target, a FIFO or a device planted under the name.
bool append_line(const std::string& path, const std::string& line, std::string* error = nullptr);

// "2026-06-01 10:00:00" and "20260601-100000", in local time.
std::string local_stamp(double t);
std::string file_stamp(double t);

}  // namespace sw::desktop
