// Small file helpers the desktop services share: whole-file reads, writes that
// replace a file atomically (the same way the INI files are saved), and the local
// timestamps written into logs and file names.
#pragma once
#include <string>

namespace sw::desktop {

// Writes `data` to a temporary file of its own beside `path` (made exclusively, never
// through a planted link), flushes it to the disk and renames it over `path`, so a
// crash leaves either the old file or the new one. Missing parent folders are
// created. On failure the old file is untouched and `error` says why.
bool write_atomically(const std::string& path, const std::string& data, std::string* error = nullptr);

// Copies a file the same way (the copy appears whole or not at all).
bool copy_atomically(const std::string& from, const std::string& to, std::string* error = nullptr);

// False if the file is missing or cannot be read; `error` says which.
bool read_whole(const std::string& path, std::string& out, std::string* error = nullptr);

// Appends one line (a newline is added) in a single write, creating the file if needed.
bool append_line(const std::string& path, const std::string& line, std::string* error = nullptr);

// "2026-06-01 10:00:00" and "20260601-100000", in local time.
std::string local_stamp(double t);
std::string file_stamp(double t);

}  // namespace sw::desktop
