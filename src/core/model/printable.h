#pragma once
// Text from a file or the command line as it may be shown in a message: nothing in it can
// steer a terminal or hide in a dialog.

#include <cstddef>
#include <string>
#include <string_view>

namespace kav {

// `text` as it may be printed: control characters (C0, DEL, C1) and bytes that are not
// well-formed UTF-8 become \n, \r, \t, \e or \xNN escapes, characters that show as nothing
// or turn the text around become \u{XXXX}, and a backslash is doubled.
std::string Printable(std::string_view text);
// Printable(text) in double quotes.
std::string Quoted(std::string_view text);

// How much of a text of any length a message quotes: a megabyte of it would freeze the box
// that shows it and fill the terminal.
inline constexpr std::size_t kExcerptLength = 60;
// The first `limit` characters of `text` (a byte that is not UTF-8 counts as one), followed
// by "…" when there was more; `text` itself when it is no longer.
std::string Excerpt(std::string_view text, std::size_t limit = kExcerptLength);
// Quoted(Excerpt(text, limit)).
std::string QuotedExcerpt(std::string_view text, std::size_t limit = kExcerptLength);

} // namespace kav
