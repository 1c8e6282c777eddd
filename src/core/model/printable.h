#pragma once
// Text from a file or the command line as it may be shown in a message: nothing in it can
// steer a terminal or hide in a dialog.

#include <string>
#include <string_view>

namespace kav {

// `text` as it may be printed: control characters (C0, DEL, C1) and bytes that are not
// well-formed UTF-8 become \n, \r, \t, \e or \xNN escapes, characters that show as nothing
// or turn the text around become \u{XXXX}, and a backslash is doubled.
std::string Printable(std::string_view text);
// Printable(text) in double quotes.
std::string Quoted(std::string_view text);

} // namespace kav
