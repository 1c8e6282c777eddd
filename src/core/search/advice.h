#pragma once
// From a game to a search and from search results to a move: the pure functions behind the
// computer move, the suggestion and the command-line tool.

#include "model/game.h"
#include "search/engine.h"
#include "search/tally.h"

#include <optional>
#include <string>
#include <string_view>

namespace kav {

// Whether a search for `side` makes sense: every hand slot holds a card (a non-empty Name),
// the field is not full (MoveCount below 9 and a free square), and `side` has an unplayed
// card. When false nothing is searched and there is no choice.
bool CanSearch(const Game& game, int side);

// The search of `game` with `side` to move under `rules`, on copies of the game's records.
SearchInput MakeSearchInput(const Game& game, int side, const RuleOptions& rules);

struct MoveChoice {
    int slot;   // hand slot number 1..10
    int square; // square code 11..33

    friend bool operator==(const MoveChoice&, const MoveChoice&) = default;
};

// The card to play for `side` from the rows of its search. Starting from the first unplayed
// slot, a later unplayed slot's row replaces the best when
//   opponent: it has more losses, or as many losses and fewer wins;
//   player:   it has fewer losses, or as many losses and more wins
// (losses and wins are the player's; strict tests, so ties keep the lower slot). Empty when
// the side has no unplayed card or the chosen row holds no square (nothing was searched).
std::optional<MoveChoice> ChooseMove(const Game& game, int side, const CardStats& stats);

// A suggested move: the card by the name its hand record holds and the square. Each layer
// that shows it words it in its own language.
struct Proposal {
    int square = 0; // square code 11..33, 0: no suggestion
    std::string card;
};
Proposal ProposalFor(const Game& game, const MoveChoice& choice);

} // namespace kav
