#pragma once
// The game file of kavessa-solve (its format is described in solve.h), read into the game
// records. Every problem is an InputError naming the field and what is wrong with it.

#include "model/game.h"
#include "rules/capture.h"
#include "search/advice.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kav {

struct ParsedGame {
    Game game; // after the moves
    RuleOptions rules;
    int side = kPlayer;
    Game start;                    // before the first move
    std::vector<MoveChoice> moves; // as played
};

// Game files are small (a few hundred bytes); anything much larger is not one.
inline constexpr std::size_t kMaxGameBytes = 1 << 20;

// Throws InputError for text that is not a game.
ParsedGame ParseGame(const std::string& text);

// "player" or "opponent", else InputError naming `where`.
int ParseSide(const std::string& text, const std::string& where);

} // namespace kav
