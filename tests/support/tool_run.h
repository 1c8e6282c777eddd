#pragma once
// The command-line tools run inside the test, as a shell would run them: the exit status and
// what they print on each stream.

#include "tools/cards.h"
#include "tools/solve.h"

#include <sstream>
#include <string>
#include <vector>

namespace kav::test {

struct ToolResult {
    int status;
    std::string out, err;
};

// kavessa-solve with `args`, reading `input` where it reads its standard input ("-").
inline ToolResult Solve(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunSolve(args, in, out, err);
    return {status, out.str(), err.str()};
}

inline ToolResult Cards(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCards(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace kav::test
