#pragma once
// The position the search benchmarks start from.

#include "model/game.h"
#include "rules/capture.h"

#include <sys/resource.h>

#include <string>

namespace kav::bench {

// Ten distinct cards, all four rules, elements on three squares.
inline Game BenchGame() {
    static const char* faces[10] = {"5A19", "7338", "2A64", "9152", "4786",
                                    "A315", "6279", "3948", "8A23", "1657"};
    static const char* elements[10] = {"F", "", "W", "I", "", "T", "E", "", "w", "H"};
    Game g;
    ResetGameRecords(g, {"F", "", "", "", "W", "", "", "", "E"});
    SetSameWall(g.board, true);
    for (int slot = 1; slot <= 10; ++slot) {
        Card& c = g.Slot(slot);
        c.name = "bench card " + std::to_string(slot);
        const std::string f = faces[slot - 1];
        c.left = f.substr(0, 1);
        c.up = f.substr(1, 1);
        c.right = f.substr(2, 1);
        c.down = f.substr(3, 1);
        c.element = elements[slot - 1];
        c.owner = SlotOwner(slot);
    }
    return g;
}

inline constexpr RuleOptions kAllRules{true, true, true};

// The process's peak resident memory so far, in MiB.
inline double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

} // namespace kav::bench
