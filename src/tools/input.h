#pragma once
// What the command-line tools share about their input: a bad-input error that becomes one
// line on standard error and exit status 2, reading a file of bounded size, and printing
// text that came from a file without letting it steer the terminal.

#include "model/printable.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kav {

// A problem with the command line or an input file, reported as one line.
struct InputError {
    std::string message;
};

[[noreturn]] void Fail(std::string message);

// The whole of `file`, or of `in` when `file` is "-"; `what` names the argument in
// messages. Anything but a regular file or standard input is refused, and so is input of
// more than `maxBytes`, before more than that is read.
std::string ReadInputText(const std::string& file, std::istream& in, std::string_view what,
                          std::size_t maxBytes);

} // namespace kav
