// The one way the game reads a file someone else may have put there (the data file, the
// settings, a recording): a regular file only, never more than a cap, and never a wait (a pipe
// or a device in the file's place is refused, not read).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct file_read {
    enum class trouble { none, cannot_open, folder, not_regular, too_large, cannot_read };
    trouble what = trouble::none;
    int error = 0;  // the errno of a failed open or read
    explicit operator bool() const { return what == trouble::none; }
};

// Reads the whole file at `path` into `bytes`, when it is a regular file of at most
// `size_limit` bytes. A file whose size says it is larger is refused before a byte is read.
file_read read_regular_file(const std::string& path, std::size_t size_limit, std::string& bytes);
file_read read_regular_file(const std::string& path, std::size_t size_limit,
                            std::vector<unsigned char>& bytes);

// What went wrong, as a short phrase: "it is a folder", "it is not a regular file", "it is
// larger than N bytes", or the system's own words for a failed open or read.
std::string why_unread(const file_read& outcome, std::size_t size_limit);

// Reads `fd` to its end, but never more than one byte past `size_limit`, so a file that grows
// while it is read costs no more than that: too_large when there was more.
file_read read_up_to(int fd, std::size_t size_limit, std::string& bytes);
file_read read_up_to(int fd, std::size_t size_limit, std::vector<unsigned char>& bytes);
