#pragma once
// The best-play search: the value of every first move when both sides play perfectly.
//
// The margin of a first move is the final score of the side to move less the other side's
// final score when, after that move, each side at each of its turns picks the continuation
// that gives it the highest final margin of its own. Cards are laid exactly as the outcome
// search (engine.h) lays them: the same position, hands, rule options and MoveCount, and the
// game ends when MoveCount reaches 9. A line in which the side to move has no card left
// while the game is not over ends without a value, as it ends uncounted in the outcome
// search; a position's value is the best over the continuations that have one, and a first
// move none of whose lines finishes has no margin.
//
// It gets there by alpha-beta over margins with a table of proven bounds shared by all
// threads, the move the table names tried first and the rest by what they take at once, on
// the compact board and through the very MakeMove the game uses.

#include "search/search_input.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kav {

struct PerfectMove {
    int slot = 0;              // hand slot 1..10
    int square = 0;            // square code 11..33
    std::optional<int> margin; // from the side to move; empty when no line finishes

    friend bool operator==(const PerfectMove&, const PerfectMove&) = default;
};

// A move: a hand slot and a square.
struct MoveChoice {
    int slot;   // hand slot number 1..10
    int square; // square code 11..33

    friend bool operator==(const MoveChoice&, const MoveChoice&) = default;
};

struct PerfectOutcome {
    // Every first move of the side to move, in the outcome search's visiting order: slot by
    // slot, squares 11, 12, 13, 21, ..., 33. Margins are complete unless cancelled.
    std::vector<PerfectMove> moves;
    // The first move with the highest margin (on equal margins the first in visiting order),
    // or nothing when no move has a margin.
    std::optional<PerfectMove> best;
    // When asked for (PerfectRequest::line) and there is a best move with a margin: the moves
    // after the best move to the end of the game, sides alternating, each the first move in
    // visiting order of the highest margin for its side there (as BestLine in advice.h).
    // Empty when the best move fills the field.
    std::optional<std::vector<MoveChoice>> line;
    bool searched = false;       // ran to its end and tried at least one first move
    bool cancelled = false;      // stopped by the cancel flag
    std::uint64_t positions = 0; // cards laid by the search
    double seconds = 0;          // wall time
    int threads = 0;             // threads that worked
    std::size_t tableBytes = 0;  // size of the table of bounds
};

// What a running best-play search shows to another thread: the first moves whose margins are
// known so far. Written by the search threads, read by any thread, under one mutex.
class PerfectProgress {
  public:
    // The first moves finished so far, in visiting order.
    std::vector<PerfectMove> Finished() const;

    // Used by SearchPerfect.
    void Start(const std::vector<PerfectMove>& moves);
    void Publish(std::size_t index, const PerfectMove& move);

  private:
    mutable std::mutex mutex_;
    std::vector<PerfectMove> moves_;
    std::vector<bool> done_;
};

// The best first move of `moves` by the rule above.
std::optional<PerfectMove> BestByMargin(const std::vector<PerfectMove>& moves);

// What a best-play search is asked for beyond the margins.
struct PerfectRequest {
    PerfectProgress* progress = nullptr; // kept up to date when given
    int threads = 0;                     // 0 = all hardware threads
    bool line = false;                   // the line behind the best move as well
};

// Searches `in` with best play for both sides, blocking the calling thread (a worker, never
// the UI thread) until done or until `cancel` becomes true (then it returns within a few
// milliseconds). Nothing is searched (no moves) when the field is full (MoveCount 9 or no
// free square) or the side to move has no unplayed card. `threads` 0 = all hardware threads.
PerfectOutcome SearchPerfect(const SearchInput& in, const std::atomic<bool>& cancel,
                             PerfectProgress* progress = nullptr, int threads = 0);

class PerfectEngine;

// Best play for many positions in a row (the hands of an analysis, the positions of a
// review): one searcher keeps its table's memory and its scratch space from one search to
// the next, and positions of one game searched through SearchAfter share what the earlier
// searches proved. Each call gives exactly what SearchPerfect gives for the same position.
// One searcher serves one thread at a time (it spreads each search over `threads` itself);
// searches of different searchers run side by side.
class PerfectSearcher {
  public:
    PerfectSearcher();
    ~PerfectSearcher();
    PerfectSearcher(const PerfectSearcher&) = delete;
    PerfectSearcher& operator=(const PerfectSearcher&) = delete;

    // As SearchPerfect.
    PerfectOutcome Search(const SearchInput& in, const std::atomic<bool>& cancel,
                          const PerfectRequest& request = {});

    // The position reached from `start` by `moves`, played in order by the side to move of
    // `start` and then alternately by the two sides (`in.side` of that position is the side
    // after the last move). Searched in a row from one `start`, the positions of a game share
    // one table. Nothing is searched (no moves) when a move cannot be played there.
    PerfectOutcome SearchAfter(const SearchInput& start, const std::vector<MoveChoice>& moves,
                               const std::atomic<bool>& cancel, const PerfectRequest& request = {});

    // The line behind `first`, a move of the side to move in the position searched last (by
    // Search or SearchAfter, finished): as BestLine (advice.h) gives it, read from what that
    // search proved. Nothing when no position was searched, when `first` cannot be played
    // there, where no line finishes, or when cancelled.
    std::optional<std::vector<MoveChoice>> LineAfter(const MoveChoice& first,
                                                     const std::atomic<bool>& cancel);

    // The line behind `first`, a move of `in.side` in `in`, without searching the other first
    // moves: nothing when `first` cannot be played, where no line finishes, or when cancelled.
    std::optional<std::vector<MoveChoice>> Line(const SearchInput& in, const MoveChoice& first,
                                                const std::atomic<bool>& cancel);

  private:
    std::unique_ptr<PerfectEngine> engine_;
};

} // namespace kav
