#pragma once
// The review of a game: every move played, held against best play from the position before
// it. The table's review window and `kavessa-solve --review` show it.

#include "model/game.h"
#include "rules/capture.h"
#include "search/advice.h"
#include "search/perfect.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace kav {

struct SavedGame;

// Best play found before for a position of the game (the table's analysis keeps it): the
// review takes it instead of searching that position again.
struct KnownBestPlay {
    PerfectOutcome bestPlay; // searched to its end
    // The line behind bestPlay.best, as BestLine gives it; none when it is not known.
    std::optional<std::vector<MoveChoice>> line;
};

// A game to review: the position before its first move (wall flags set for Same Wall), the
// rules it is played under and its moves in order.
struct ReviewInput {
    Game start;
    RuleOptions rules;
    std::vector<MoveChoice> moves;
    // By move: best play of the position before it, where known (shorter than `moves`, or
    // empty, when the rest is not).
    std::vector<std::optional<KnownBestPlay>> known = {};
};

// The game a saved game (or GameSession::Save()) describes, its moves not yet played.
ReviewInput ReviewInputOf(const SavedGame& saved);

// One move held against best play from the position before it. Margins are best-play margins
// (search/perfect.h) seen from the side whose card it is, with turns alternating after it;
// empty where no line finishes (or the position cannot be searched: a hand slot without a
// card).
struct ReviewedMove {
    int move = 0;              // 1-based
    int side = 0;              // the owner of the card: kOpponent or kPlayer
    int slot = 0;              // hand slot 1..10
    int square = 0;            // square code 11..33
    std::optional<int> margin; // of the move played
    std::optional<int> best;   // the highest margin that side had there
    std::optional<int> loss;   // best - margin, when both are known
    // For a mistake: the best move there (the first of the highest margin, as best play
    // names it) and the line behind it (BestLine), none where no line finishes.
    std::optional<MoveChoice> better;
    std::optional<std::vector<MoveChoice>> betterLine;

    // A loss of two points or more.
    bool Mistake() const { return loss && *loss >= 2; }
    // The move turned a win into a draw or a loss, or a draw into a loss.
    bool ResultChanged() const;

    friend bool operator==(const ReviewedMove&, const ReviewedMove&) = default;
};

struct GameReview {
    std::vector<ReviewedMove> moves; // the moves reviewed, in order (all unless cancelled)
    bool cancelled = false;
    // Set when a move could not be played (the input is not a game): the moves before it are
    // reviewed, that move is the 0-based index here, and nothing after it.
    std::optional<std::size_t> badMove;
};

// Called after each move reviewed with the number done and the number in all, on the
// thread that runs the review.
using ReviewProgress = std::function<void(int done, int total)>;

// Runs best play on the position before each move (unless `input.known` has it), blocking
// the calling thread (a worker, never the UI thread) until done or until `cancel` becomes true
// (then it returns within a few milliseconds, with the moves finished so far). `threads` as for
// SearchPerfect.
GameReview ReviewGame(const ReviewInput& input, const std::atomic<bool>& cancel,
                      const ReviewProgress& progress = {}, int threads = 0);

} // namespace kav
