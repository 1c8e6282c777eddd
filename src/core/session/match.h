#pragma once
// Matches between two of the computer's levels: random deals, each played twice so that each
// level plays each side's cards once, and the result from the first level's side.
//
// A deal is what the program's new game deals from the catalogue with the deal's seed (the
// square elements are drawn when Elemental is on, as the table draws them). In the first game
// of a deal level A plays the player's cards and level B the opponent's; in the second the
// two levels change seats on the same deal, so the second game starts from the very position
// of the first with the levels' cards swapped. The opponent lays the first card, as in every
// game of the program, and the sides alternate to the ninth card.
//
// Each move is the one the program's computer plays at that level (AdviseMove): Count from
// the counts, Best from best play alone (the first move of the highest margin in visiting
// order: the computer of the table moves as soon as best play is known), the practice levels
// drawn from a seed that depends only on the match's seed, the deal, the game and the move.
// So a seed repeats a match exactly, whatever the number of threads playing it.

#include "search/advice.h"
#include "session/game_session.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kav {

class Catalogue;

struct MatchSetup {
    MoveLevel a = MoveLevel::Best;
    MoveLevel b = MoveLevel::Best;
    int deals = 10;
    std::uint64_t seed = 0;
    RuleOptions rules{};
    bool sameWall = false;
};

// The seed of deal `deal` (0-based) of a match: the program's new-game seed that deals it.
std::uint32_t MatchDealSeed(std::uint64_t matchSeed, int deal);

// The match's deals: each a saved game without moves (hands, elements, rules). Empty when the
// catalogue holds no card a hand may hold.
std::vector<SavedGame> DealMatch(const Catalogue& catalogue, const MatchSetup& setup);

struct MatchGame {
    int deal = 0;   // 0-based
    SavedGame game; // its deal and the moves played, to the end when finished
    MoveLevel player = MoveLevel::Best;
    MoveLevel opponent = MoveLevel::Best;
    bool aIsPlayer = true; // level A held the player's cards
    int margin = 0;        // the player's final score less the opponent's
    bool finished = false; // all nine cards laid (false only when stopped)

    // The final margin from level A's side.
    int MarginOfA() const { return aIsPlayer ? margin : -margin; }
};

struct MatchSummary {
    int won = 0, drawn = 0, lost = 0; // games of level A
    double mean = 0;                  // A's mean final margin over the finished games
};

struct MatchResult {
    std::vector<MatchGame> games; // two per deal, deal by deal, the first game first
    MatchSummary summary;
    bool cancelled = false;
};

MatchSummary SummaryOf(const std::vector<MatchGame>& games);

// The move `level` plays for `side` on `game` (the side must have a card to play and the
// field a free square), as the computer of the table would, searching on `threads` threads;
// nothing when cancelled. `seed` draws the practice levels' move.
std::optional<MoveChoice> LevelMove(MoveLevel level, const Game& game, int side,
                                    const RuleOptions& rules, std::uint64_t seed,
                                    const std::atomic<bool>& cancel, int threads = 1);

// Called after each game with the number of games done and the number in all, on the thread
// that played it.
using MatchProgress = std::function<void(int done, int total)>;

// Plays both games of every deal (DealMatch), the deals spread over `threads` worker threads
// (0: every hardware thread) each searching on one thread, blocking the caller until done or
// until `cancel` becomes true (then the games under way are left unfinished and not counted).
MatchResult PlayMatch(const std::vector<SavedGame>& deals, const MatchSetup& setup,
                      const std::atomic<bool>& cancel, const MatchProgress& progress = {},
                      int threads = 0);

} // namespace kav
