#pragma once
// Every legal move of the side to move, ranked: what it takes and by which rule, its
// best-play margin, its counts where the count search kept that very move for its card, and
// the line after it under best play. The ranked moves panel shows it.

#include "model/game.h"
#include "search/advice.h"
#include "search/perfect.h"
#include "search/tally.h"
#include "session/capture_preview.h"
#include "session/posted_worker.h"

#include <functional>
#include <optional>
#include <vector>

namespace kav {

struct RankedMove {
    int slot = 0;   // hand slot 1..10
    int square = 0; // square code 11..33
    std::vector<PreviewCapture> captures;
    std::optional<int> margin; // from the side to move; none where no line finishes
    // The count row of the move's card when that row kept this square: losses, draws and
    // wins from the player's side.
    std::optional<MoveTally> counts;
    // The moves after it under best play (BestLine), once worked out; none where no line
    // finishes.
    bool lineKnown = false;
    std::optional<std::vector<MoveChoice>> line;
};

// The moves of `bestPlay` (a best-play search of `game` with `side` to move) ranked: the
// highest margin first, then (where `rows`, the count rows of the same search, keep the
// move) the most games won by the side to move, then visiting order; moves without a margin
// last.
std::vector<RankedMove> RankMoves(const Game& game, int side, const RuleOptions& rules,
                                  const PerfectOutcome& bestPlay, const CardStats* rows = nullptr);

// Ranks the moves of one position on a worker thread: best play first (unless it is known
// already), then the line of each move in rank order, all from one searcher's table. Reports
// come on the owner's thread (PostedWorker tells how); a report of an earlier start is
// dropped.
class RankingRun {
  public:
    using Post = PostedWorker::Post;
    // The best-play search is done: every move's margin, in visiting order.
    using Ranked = std::function<void(const PerfectOutcome& bestPlay)>;
    // The line after the move of visiting index `index` is known.
    using LineFound =
        std::function<void(std::size_t index, const std::optional<std::vector<MoveChoice>>& line)>;

    explicit RankingRun(Post post) : worker_(std::move(post)) {}

    // With `known`, best play of this very position found before (by the table's analysis),
    // nothing but the lines is searched and `ranked` is not called.
    void Start(const Game& game, int side, const RuleOptions& rules,
               std::optional<PerfectOutcome> known, Ranked ranked, LineFound lineFound,
               int threads = 0);
    // Stops the ranking under way; nothing more of it is reported.
    void Cancel() { worker_.Abandon(); }
    bool Running() const { return worker_.Running(); }

  private:
    PostedWorker worker_;
};

} // namespace kav
