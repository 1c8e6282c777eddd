#pragma once
// kavessa-solve's game: the program's saved-game reader (session/game_file.h) with its
// refusals worded in English, and the records of the position it sets up.

#include "model/game.h"
#include "rules/capture.h"
#include "search/advice.h"
#include "session/game_file.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kav {

struct ParsedGame {
    Game game; // after the moves
    RuleOptions rules;
    int side = kPlayer;
    Game start;                    // before the first move
    std::vector<MoveChoice> moves; // as played
    std::array<bool, 10> hidden{}; // hand places marked hidden, slots 1..10 at 0..9
    std::optional<std::vector<CardFace>> pool;
};

// Throws InputError, with EnglishMessage of the reader's error, for text that is not a game.
ParsedGame ParseGame(const std::string& text);

// One line naming where the file goes wrong and how, as "moves[0].slot: 11 is not a hand
// slot (1 to 10)"; "GAME: " leads the errors of the file as a whole.
std::string EnglishMessage(const GameFileError& error);

// "player" or "opponent", else InputError naming `where`.
int ParseSide(const std::string& text, const std::string& where);

} // namespace kav
