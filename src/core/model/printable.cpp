/*
 * Turns arbitrary bytes into printable text. Printable walks the text one character at a time,
 * using WellFormedUtf8Length to decide what counts as a character. It copies the safe ones and
 * escapes malformed bytes, controls and invisible or direction-changing characters. Excerpt
 * shortens a text by character count, and the quoting helpers combine the two.
 */
#include "model/printable.h"

#include "model/inline_string.h"

#include <cstdio>

namespace kav {

namespace {

// Expects a well-formed 2- to 4-byte sequence and keeps 6 bits from each continuation byte; for
// example, C2 A0 gives (0x02 << 6) | 0x20 = U+00A0.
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
    // Writes one raw byte in lowercase hex; for example, 0x9B becomes \x9b.
    auto escape = [&](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = WellFormedUtf8Length(text.substr(i));
        // A malformed byte is escaped on its own and the walk advances by one, so the next byte is
        // read as a fresh start.
        if (n == 0) {
            escape(c);
            ++i;
            continue;
        }
        // The C1 controls U+0080..U+009F are encoded as C2 80..C2 9F, and both of their bytes are
        // escaped.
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

std::string Excerpt(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    // With limit 3, "abcd" gives "abc…" because a fourth character remains, while "abc" leaves the
    // loop and is returned whole.
    for (std::size_t chars = 0; end < text.size(); ++chars) {
        if (chars == limit)
            return std::string(text.substr(0, end)) + "\u2026";
        const std::size_t n = WellFormedUtf8Length(text.substr(end));
        // A malformed byte counts as one character, which matches how Printable steps through it.
        end += n == 0 ? 1 : n;
    }
    return std::string(text);
}

std::string QuotedExcerpt(std::string_view text, std::size_t limit) {
    return Quoted(Excerpt(text, limit));
}

} // namespace kav
