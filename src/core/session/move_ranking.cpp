/*
 * Ranks the moves of a best-play search and works out the line after each one. RankMoves turns
 * each searched move into a RankedMove with its captures, its margin and, where the count rows
 * kept it, its tally, then orders them. RankingRun::Start runs on a PostedWorker thread: it takes
 * a known outcome or searches for one, reports it, and then asks the same searcher for each move's
 * line in rank order. Each line is reported under the move's visiting index in the outcome, so the
 * owner can match it to what `ranked` delivered.
 */
#include "session/move_ranking.h"

#include "search/thread_priority.h"

#include <algorithm>
#include <numeric>

namespace kav {

// The moves are first gathered in visiting order, each with its games won in the parallel vector
// `won`, and then a stable sort over indices reorders them.
std::vector<RankedMove> RankMoves(const Game& game, int side, const RuleOptions& rules,
                                  const PerfectOutcome& bestPlay, const CardStats* rows) {
    std::vector<RankedMove> ranked;
    std::vector<std::uint32_t> won;
    for (const PerfectMove& m : bestPlay.moves) {
        RankedMove r;
        r.slot = m.slot;
        r.square = m.square;
        r.margin = m.margin;
        r.captures = PreviewCaptures(game, m.slot, m.square, rules).captures;
        std::uint32_t games = 0;
        if (rows) {
            // Each card has one count row, shared by the two hands: slots 1..5 and 6..10 both map
            // to rows 0..4, so slot 7 reads row 1.
            const MoveTally& row = (*rows)[static_cast<std::size_t>((m.slot - 1) % 5)];
            if (static_cast<int>(row.move) == m.square) {
                r.counts = row;
                // Counts are from the player's side, so the opponent's wins are the row's losses.
                games = side == kPlayer ? row.wins : row.losses;
            }
        }
        ranked.push_back(std::move(r));
        won.push_back(games);
    }
    std::vector<std::size_t> order(ranked.size());
    std::iota(order.begin(), order.end(), 0);
    // Example: margins 2, none and 2 with 10, 0 and 30 games won give the order third, first,
    // second.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& ma = ranked[a].margin;
        const auto& mb = ranked[b].margin;
        // A move with a margin goes before one without.
        if (ma.has_value() != mb.has_value())
            return ma.has_value();
        // Both margins are present here, or both are absent.
        if (ma && *ma != *mb)
            return *ma > *mb;
        // Equal margins, and moves that both lack a margin, fall to games won; with no rows every
        // count is 0, so the stable sort keeps visiting order.
        return won[a] > won[b];
    });
    std::vector<RankedMove> sorted;
    sorted.reserve(ranked.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(ranked[i]));
    return sorted;
}

void RankingRun::Start(const Game& game, int side, const RuleOptions& rules,
                       std::optional<PerfectOutcome> known, Ranked ranked, LineFound lineFound,
                       int threads) {
    // Everything is captured by value, because the job runs on the worker thread after Start has
    // returned.
    worker_.Start([game, side, rules, known = std::move(known), threads, ranked = std::move(ranked),
                   lineFound = std::move(lineFound)](PostedWorker::Job& job) {
        const std::atomic<bool>& cancel = job.CancelFlag();
        const SearchInput input = MakeSearchInput(game, side, rules);
        PerfectSearcher searcher;
        PerfectOutcome outcome;
        if (known) {
            outcome = *known;
        } else {
            outcome = searcher.Search(input, cancel, {nullptr, threads, false});
            // A stopped search reports nothing: neither the outcome nor any line.
            if (cancel)
                return;
            job.Report([ranked, outcome] { ranked(outcome); });
        }
        // The lines, best moves first, at the lowest priority: the table's own searches and
        // the user come first. After a search of its own the searcher reads them off what it
        // proved; otherwise it works out each one, its table shared by them all.
        LowerThisThreadsPriority();
        // No count rows here, so the order is by margin and then by visiting order.
        const std::vector<RankedMove> order = RankMoves(game, side, rules, outcome);
        for (const RankedMove& r : order) {
            if (cancel)
                return;
            const MoveChoice first{r.slot, r.square};
            auto line =
                known ? searcher.Line(input, first, cancel) : searcher.LineAfter(first, cancel);
            if (cancel)
                return;
            // The visiting index is where the move stands in outcome.moves, the order in which
            // `ranked` received it.
            std::size_t index = 0;
            while (index < outcome.moves.size() &&
                   (outcome.moves[index].slot != r.slot || outcome.moves[index].square != r.square))
                ++index;
            job.Report([lineFound, index, line = std::move(line)] { lineFound(index, line); });
        }
    });
}

} // namespace kav
