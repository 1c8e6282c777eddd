#pragma once
// From a game to a search and from search results to a move: the pure functions behind the
// computer move, the suggestion and the command-line tool.

#include "model/game.h"
#include "search/engine.h"
#include "search/perfect.h"
#include "search/tally.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

// Whether a search for `side` makes sense: every hand slot holds a card (a non-empty Name),
// the field is not full (MoveCount below 9 and a free square), and `side` has an unplayed
// card. When false nothing is searched and there is no choice.
bool CanSearch(const Game& game, int side);

// The search of `game` with `side` to move under `rules`, on copies of the game's records.
SearchInput MakeSearchInput(const Game& game, int side, const RuleOptions& rules);

// The card to play for `side` from the rows of its search. Starting from the first unplayed
// slot, a later unplayed slot's row replaces the best when
//   opponent: it has more losses, or as many losses and fewer wins;
//   player:   it has fewer losses, or as many losses and more wins
// (losses and wins are the player's; strict tests, so ties keep the lower slot). Empty when
// the side has no unplayed card or the chosen row holds no square (nothing was searched).
std::optional<MoveChoice> ChooseMove(const Game& game, int side, const CardStats& stats);

// How a search's results become the move played or suggested.
//   Count:    the rows' choice (ChooseMove), once the counts are done; the default.
//   Best:     a move of the highest best-play margin, as soon as best play is done; among those,
//             once the counts are done, the one its card's row keeps with the most games won
//             by the side to move, else (and on ties) the first in visiting order.
//   Within2, Within4: for practice, the computer's moves only: a move drawn at random among
//             those whose margin is at most 2 (4) below the highest; best play only.
// Without a margin to go by (no line finishes) every level falls back to the rows' choice.
enum class MoveLevel { Count, Best, Within2, Within4 };

inline constexpr MoveLevel kMoveLevels[] = {MoveLevel::Count, MoveLevel::Best, MoveLevel::Within2,
                                            MoveLevel::Within4};

// The level's name on the command line and in the settings: "count", "best", "within2",
// "within4".
std::string_view LevelName(MoveLevel level);
std::optional<MoveLevel> LevelNamed(std::string_view name);
// The level chooses from best play alone and never waits for the counts.
bool ChoosesByBestPlay(MoveLevel level);
// The level may be used for the suggestion (Count and Best).
bool SuggestsMoves(MoveLevel level);
// The points a practice level may give away below the best margin: 2, 4; 0 for the others.
int LevelSlack(MoveLevel level);

// The move `level` advises `side`, from the rows of its count search (`countsDone`: all of
// them are in), best play of the same position and, for the practice levels, `seed`: the
// same seed draws the same move.
std::optional<MoveChoice> AdviseMove(MoveLevel level, const Game& game, int side,
                                     const CardStats& rows, bool countsDone,
                                     const PerfectOutcome& bestPlay, std::uint64_t seed = 0);

// The line behind `first`, a move of `side` on `game`: the moves after it to the end of the
// game, sides alternating from the other side, each a move of the highest best-play margin
// for its side at that point (the first in visiting order on equal margins). Empty (no
// moves) when `first` fills the field; nothing where no line finishes (a side has no card
// left before the field is full), when `first` cannot be played, or when cancelled.
std::optional<std::vector<MoveChoice>> BestLine(const Game& game, int side,
                                                const RuleOptions& rules, const MoveChoice& first,
                                                const std::atomic<bool>& cancel, int threads = 0);

// A suggested move: the card by the name its hand record holds and the square. Each layer
// that shows it words it in its own language.
struct Proposal {
    int square = 0; // square code 11..33, 0: no suggestion
    std::string card;
};
Proposal ProposalFor(const Game& game, const MoveChoice& choice);

} // namespace kav
