// Feeds arbitrary command lines to kavessa-solve and kavessa-cards (the input split at NUL
// bytes into arguments; its first byte picks the tool). Every command line either does what
// it asks or is refused with status 2: one printable line of bounded length on standard
// error and nothing on standard output. Nothing but our own folder is ever written: the
// FILE of kavessa-cards is always a catalogue there, and kavessa-solve reads a game on its
// standard input with an empty hand slot, so that no mode searches (--match, which deals
// its own games, is left out).
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p fuzz-command-lines-new
//   nice build/fuzz/bin/command_line_fuzz -max_total_time=600 fuzz-command-lines-new \
//       fuzz/command_lines

#include "tools/cards.h"
#include "tools/solve.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "command_line_fuzz: %s\n", what);
        std::abort();
    }
}

// Nine cards and an empty tenth slot: read, never searched.
constexpr const char* kGame =
    R"({"hands":[{"name":"a","left":"1"},{"name":"b"},{"name":"c"},{"name":"d"},)"
    R"({"name":"e"},{"name":"f"},{"name":"g"},{"name":"h"},{"name":"i"},{"name":""}]})";

constexpr const char* kCards = "[Moss Sprite]\nLeft=1\nUp=2\nRight=3\nDown=4\nElement=1\n"
                               "[Rune Owl]\nLeft=A\n";

void CheckRefusal(int status, const std::string& out, const std::string& err) {
    Check(status == 0 || status == 1 || status == 2, "an exit status of its own");
    if (status != 2)
        return;
    Check(out.empty(), "output after a refusal");
    Check(!err.empty() && err.back() == '\n' && err.find('\n') == err.size() - 1,
          "a refusal is not one line");
    Check(err.size() < 4500, "a refusal quoting too much");
    for (std::size_t i = 0; i + 1 < err.size(); ++i)
        Check(static_cast<unsigned char>(err[i]) >= 0x20 && err[i] != 0x7F,
              "a control character in a refusal");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::vector<std::string> args(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\0')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (args.size() == 1 && args[0].empty())
        args.clear();
    std::ostringstream out, err;
    if (data[0] % 2 == 0) {
        // Any GAME other than standard input is a path of the fuzzer's: read only, and
        // searched only when it holds a game, which no file of the system does.
        // --match plays whole games: its own tests time it, not the fuzzer.
        for (std::string& a : args)
            if (!a.empty() && a[0] != '-')
                a = "-";
            else if (a.starts_with("--match"))
                a = "--json";
        std::istringstream in(kGame);
        CheckRefusal(kav::RunSolve(args, in, out, err), out.str(), err.str());
        return 0;
    }
    std::string pattern =
        ((fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
         "kavessa-fuzz-XXXXXX")
            .string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    const fs::path file = fs::path(pattern) / "Cards.ini";
    std::ofstream(file, std::ios::binary) << kCards;
    if (args.size() >= 2)
        args[1] = file.string(); // FILE: ours, whatever the command
    CheckRefusal(kav::RunCards(args, out, err), out.str(), err.str());
    std::error_code ec;
    fs::remove_all(pattern, ec);
    return 0;
}
