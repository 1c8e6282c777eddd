#include "tools/input.h"

#include "model/inline_string.h"

#include <cerrno>
#include <cstdio>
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

char32_t CodePoint(std::string_view c) {
    const auto b = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(c[i]));
    };
    switch (c.size()) {
    case 2:
        return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
        return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
        return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

// Characters that show as nothing, or that turn the text around them right to left: shown
// as escapes, so a line the reader refused looks different from one it took.
bool IsInvisible(char32_t c) {
    return c == 0xA0 || c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

} // namespace

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = WellFormedUtf8Length(text.substr(i));
        if (n == 0) {
            escape(c);
            ++i;
            continue;
        }
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            escape(c); // a C1 control character
            escape(static_cast<unsigned char>(text[i + 1]));
        } else if (n > 1 && IsInvisible(CodePoint(text.substr(i, n)))) {
            char code[16];
            std::snprintf(code, sizeof code, "\\u{%04X}",
                          static_cast<unsigned>(CodePoint(text.substr(i, n))));
            out += code;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == 0x1B) {
            out += "\\e";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return '"' + Printable(text) + '"';
}

namespace {

[[noreturn]] void TooLarge(std::string_view what, std::size_t maxBytes) {
    Fail(std::string(what) + ": larger than " + std::to_string(maxBytes / 1024) + " KiB; not read");
}

} // namespace

std::string ReadInputText(const std::string& file, std::istream& in, std::string_view what,
                          std::size_t maxBytes) {
    const std::string name(what);
    std::string text;
    char buffer[65536];
    if (file == "-") {
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (text.size() > maxBytes)
                TooLarge(what, maxBytes);
        }
        if (in.bad())
            Fail(name + ": cannot read standard input");
        return text;
    }
    // O_NONBLOCK: opening a pipe that no one writes to must not hang.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        Fail(name + ": cannot open " + Quoted(file) + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(name + ": " + Quoted(file) +
             (S_ISDIR(st.st_mode) ? " is a folder, not a file" : " is not a regular file"));
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        TooLarge(what, maxBytes);
    }
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            Fail(name + ": cannot read " + Quoted(file) + ": " + std::strerror(error));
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
