#pragma once
// Fixed-capacity text stored inline, so the records that hold it stay plain values.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kav {

// Number of bytes of the UTF-8 sequence that starts with `lead`; 1 for a stray byte,
// so malformed text is cut byte by byte instead of swallowing what follows.
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

// Length of the well-formed UTF-8 character at the start of `s`, or 0 when it is malformed
// or `s` is empty (overlong forms, surrogates and code points above U+10FFFF included).
constexpr std::size_t WellFormedUtf8Length(std::string_view s) {
    if (s.empty())
        return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        lo = lead == 0xE0 ? 0xA0 : lo;
        hi = lead == 0xED ? 0x9F : hi;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        lo = lead == 0xF0 ? 0x90 : lo;
        hi = lead == 0xF4 ? 0x8F : hi;
    } else {
        return 0;
    }
    if (s.size() < n || b(1) < lo || b(1) > hi)
        return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF)
            return 0;
    return n;
}

// The longest prefix of `text` holding at most `maxChars` UTF-8 characters and at most
// `maxBytes` bytes, never ending inside a character.
constexpr std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars,
                                      std::size_t maxBytes) {
    std::size_t bytes = 0;
    for (std::size_t chars = 0; chars < maxChars && bytes < text.size(); ++chars) {
        std::size_t step = Utf8SequenceLength(static_cast<unsigned char>(text[bytes]));
        if (bytes + step > text.size()) // a sequence cut short by the end of the text
            step = 1;
        if (bytes + step > maxBytes)
            break;
        bytes += step;
    }
    return text.substr(0, bytes);
}

// A length-prefixed string with room for `Chars` characters of up to `Bytes` bytes in all.
// Assigning a longer text keeps its first characters. Equality and ordering compare the
// value only (byte-wise, which is code-point order for UTF-8), never the bytes behind it.
template <std::size_t Bytes, std::size_t Chars = Bytes> class InlineString {
    static_assert(Bytes < 256 && Chars <= Bytes);

  public:
    static constexpr std::size_t kMaxChars = Chars;
    static constexpr std::size_t kMaxBytes = Bytes;

    constexpr InlineString() = default;
    constexpr InlineString(std::string_view text) { assign(text); } // NOLINT: value-like
    constexpr InlineString(const char* text) : InlineString(std::string_view(text)) {}

    constexpr void assign(std::string_view text) {
        const std::string_view kept = Utf8Prefix(text, Chars, Bytes);
        length_ = static_cast<std::uint8_t>(kept.size());
        for (std::size_t i = 0; i < Bytes; ++i)
            data_[i] = i < kept.size() ? kept[i] : '\0';
    }
    constexpr InlineString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    constexpr InlineString& operator=(const char* text) { return *this = std::string_view(text); }

    constexpr std::string_view view() const { return {data_, length_}; }
    std::string str() const { return std::string(view()); }
    constexpr bool empty() const { return length_ == 0; }
    constexpr std::size_t size() const { return length_; }
    constexpr void clear() { assign({}); }

    friend constexpr bool operator==(const InlineString& a, const InlineString& b) {
        return a.view() == b.view();
    }
    friend constexpr bool operator==(const InlineString& a, std::string_view b) {
        return a.view() == b;
    }
    friend constexpr bool operator==(const InlineString& a, const char* b) {
        return a.view() == std::string_view(b);
    }
    friend constexpr std::strong_ordering operator<=>(const InlineString& a,
                                                      const InlineString& b) {
        const int c = a.view().compare(b.view()); // char_traits<char> compares as unsigned
        return c < 0   ? std::strong_ordering::less
               : c > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
    }

  private:
    std::uint8_t length_ = 0;
    char data_[Bytes] = {};
};

} // namespace kav
