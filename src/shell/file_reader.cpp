#include "shell/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace {

using trouble = file_read::trouble;

file_read failed(trouble what, int error = 0)
{
    return {what, error};
}

// One read at the size the file gives (a byte at a time costs a launch several ms), and one
// byte more to see its end or that it has grown. A file that grows gets room up to the limit at
// once: doubling would hold two large copies at the last step.
template <typename Bytes>
file_read read_bytes(int fd, std::size_t size_limit, Bytes& bytes)
{
    struct stat info {};
    const std::size_t said =
        fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    bytes.resize(std::min(said, size_limit) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > size_limit)
                break;
            bytes.resize(size_limit + 1);
        }
        const ssize_t got = read(fd, &bytes[used], bytes.size() - used);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            bytes.clear();
            return failed(trouble::cannot_read, error);
        }
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return used > size_limit ? failed(trouble::too_large) : file_read{};
}

template <typename Bytes>
file_read read_file(const std::string& path, std::size_t size_limit, Bytes& bytes)
{
    bytes.clear();
    // Not blocking, so that a pipe in the file's place is refused rather than waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return failed(trouble::cannot_open, errno);
    struct stat info {};
    file_read outcome;
    if (fstat(fd, &info) != 0)
        outcome = failed(trouble::cannot_read, errno);
    else if (S_ISDIR(info.st_mode))
        outcome = failed(trouble::folder);
    else if (!S_ISREG(info.st_mode))
        outcome = failed(trouble::not_regular);
    else if (static_cast<std::uintmax_t>(info.st_size) > size_limit)
        outcome = failed(trouble::too_large);
    else
        outcome = read_bytes(fd, size_limit, bytes);
    close(fd);
    if (!outcome)
        bytes.clear();
    return outcome;
}

}  // namespace

file_read read_regular_file(const std::string& path, std::size_t size_limit, std::string& bytes)
{
    return read_file(path, size_limit, bytes);
}

file_read read_regular_file(const std::string& path, std::size_t size_limit,
                            std::vector<unsigned char>& bytes)
{
    return read_file(path, size_limit, bytes);
}

file_read read_up_to(int fd, std::size_t size_limit, std::string& bytes)
{
    return read_bytes(fd, size_limit, bytes);
}

file_read read_up_to(int fd, std::size_t size_limit, std::vector<unsigned char>& bytes)
{
    return read_bytes(fd, size_limit, bytes);
}

std::string why_unread(const file_read& outcome, std::size_t size_limit)
{
    switch (outcome.what) {
    case trouble::none:
        return {};
    case trouble::folder:
        return "it is a folder";
    case trouble::not_regular:
        return "it is not a regular file";
    case trouble::too_large:
        return "it is larger than " + std::to_string(size_limit) + " bytes";
    case trouble::cannot_open:
    case trouble::cannot_read:
        break;
    }
    return std::generic_category().message(outcome.error);
}
