#pragma once
// kavessa-solve --hidden: best play against hidden cards (session/hidden_analysis.h).
//
//   kavessa-solve --hidden [--pool FILE] [--hands N|all] [--seed N] [--side S] [--threads N]
//                 [--json] GAME
//
// The hidden places are those GAME marks {"hidden": true}; they must be unplayed cards of the
// side not to move. The pool is FILE (a catalogue, as Cards.ini), else the pool GAME holds,
// else every playable card of the program's catalogue. JSON: {"side", "hidden": {"hands",
// "all", "moves": [{"slot", "square", "mean", "won", "drawn", "lost"}...], "choice": {"slot",
// "square", "mean"} | null}, "seconds", "threads"}, won/drawn/lost numbers of hands, "all"
// whether every hand there is was searched; a mean is null where no line finishes.

#include "session/hidden_analysis.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace kav {

struct ParsedGame;

struct HiddenToolOptions {
    std::optional<std::string> pool; // --pool FILE
    HiddenOptions analysis;
    bool json = false;
};

// Parses the value of --hands: a positive whole number or "all"; InputError otherwise.
void ParseHands(const std::string& value, HiddenOptions& options);

// Runs the analysis of `game` and writes it; InputError (exit status 2) for what it refuses.
void RunHidden(const ParsedGame& game, const HiddenToolOptions& options, std::ostream& out);

} // namespace kav
