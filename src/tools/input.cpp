/*
 * Reads a whole input, from a named file or from standard input when the name is "-", into a
 * string. It refuses the input once it goes past a byte limit. Every refusal is thrown as an
 * InputError carrying a one-line message. A named file is opened without blocking and checked with
 * fstat: it must be a regular file and no larger than the limit before any byte is read. It is
 * then read in 64 KiB chunks, with the size checked again as it grows.
 */
#include "tools/input.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

namespace kav {

void Fail(std::string message) {
    throw InputError{std::move(message)};
}

namespace {

[[noreturn]] void TooLarge(std::string_view what, std::size_t maxBytes) {
    // The limit is shown rounded down to whole KiB: 1048576 bytes reads "1024 KiB", and 1500 bytes
    // would read "1 KiB".
    Fail(std::string(what) + ": larger than " + std::to_string(maxBytes / 1024) + " KiB; not read");
}

} // namespace

std::string ReadInputText(const std::string& file, std::istream& in, std::string_view what,
                          std::size_t maxBytes) {
    const std::string name(what);
    std::string text;
    char buffer[65536];
    if (file == "-") {
        // A short last block makes read() fail, but gcount() is still above zero, so that block is
        // appended too; the loop ends when a read yields nothing.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
            // The check runs after each block, so at most maxBytes plus one block is held before
            // the input is refused.
            if (text.size() > maxBytes)
                TooLarge(what, maxBytes);
        }
        // Only bad() counts as a failure: reaching the end sets eof and fail, which is the normal
        // way out of the loop.
        if (in.bad())
            Fail(name + ": cannot read standard input");
        return text;
    }
    // O_NONBLOCK: opening a pipe that no one writes to must not hang.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        Fail(name + ": cannot open " + QuotedExcerpt(file, 4096) + ": " + std::strerror(errno));
    struct stat st {};
    // If fstat fails, st stays zeroed, S_ISDIR is false, and the message says "is not a regular
    // file".
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(name + ": " + QuotedExcerpt(file, 4096) +
             (S_ISDIR(st.st_mode) ? " is a folder, not a file" : " is not a regular file"));
    }
    // The size at open time lets an oversized file be refused before any of it is read.
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        TooLarge(what, maxBytes);
    }
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // errno is saved first because close() may change it.
            const int error = errno;
            ::close(fd);
            Fail(name + ": cannot read " + QuotedExcerpt(file, 4096) + ": " + std::strerror(error));
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes) { // grew while being read
            ::close(fd);
            TooLarge(what, maxBytes);
        }
    }
    ::close(fd);
    return text;
}

} // namespace kav
