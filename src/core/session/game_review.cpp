/*
 * Reviews a finished or partial game move by move. ReviewInputOf rebuilds the position before the
 * first move from a saved game's hands, square elements and wall flag, and ReviewGame replays the
 * moves from it. Before each move is played, the position is searched for the side whose card it
 * is, and the margin of the move played is set against the best margin found there. ReviewedMove
 * then judges each row from those two margins.
 */
#include "session/game_review.h"

#include "rules/play.h"
#include "search/perfect.h"
#include "session/game_session.h"

#include <algorithm>

namespace kav {

bool ReviewedMove::ResultChanged() const {
    // Without both margins nothing is known, so no change is reported.
    if (!margin || !best)
        return false;
    // The lambda maps a margin to its sign: 1 a win, 0 a draw, -1 a loss. With best 1 and margin
    // -1 the sign falls from 1 to -1, so the result changed; with best 3 and margin 1 both are
    // wins and it did not.
    auto result = [](int m) { return (m > 0) - (m < 0); };
    return result(*margin) < result(*best);
}

ReviewInput ReviewInputOf(const SavedGame& saved) {
    ReviewInput input;
    // Slots 1..10 read saved.hands[0..9]; an empty face gives a default Card, so that slot holds
    // no record.
    for (int slot = 1; slot <= 10; ++slot) {
        const CardFace& face = saved.hands[slot - 1];
        input.start.Slot(slot) = face.Empty() ? Card{} : RecordOfFace(face, slot);
    }
    ResetGameRecords(input.start, saved.squareElements);
    SetSameWall(input.start.board, saved.sameWall);
    input.rules = saved.rules;
    input.moves = saved.moves;
    return input;
}

GameReview ReviewGame(const ReviewInput& input, const std::atomic<bool>& cancel,
                      const ReviewProgress& progress, int threads) {
    GameReview review;
    Game game = input.start;
    const int total = static_cast<int>(input.moves.size());
    // While the sides alternate, every position is searched as one reached from the first,
    // so that each search starts from what the earlier ones proved.
    PerfectSearcher searcher;
    SearchInput first;
    std::vector<MoveChoice> played;
    // Becomes false at the first move whose side equals the side of the move before, and stays
    // false; from then on each position is searched on its own from the current game.
    bool alternating = true;
    for (std::size_t i = 0; i < input.moves.size(); ++i) {
        if (cancel.load(std::memory_order_relaxed)) {
            review.cancelled = true;
            break;
        }
        const MoveChoice& move = input.moves[i];
        ReviewedMove row;
        row.move = static_cast<int>(i) + 1;
        row.slot = move.slot;
        row.square = move.square;
        // A move that cannot be played in turn ends the review: badMove keeps its 0-based index
        // and no row is added for it.
        if (CheckPlay(game, move.slot, move.square) != PlayRefusal::None) {
            review.badMove = i;
            break;
        }
        row.side = SlotOwner(move.slot);
        if (i == 0)
            first = MakeSearchInput(game, row.side, input.rules);
        else
            alternating = alternating && row.side != review.moves.back().side;
        // Where the position cannot be searched, the row keeps its margins empty, but the move is
        // still played and listed.
        if (CanSearch(game, row.side)) {
            const PerfectRequest request{nullptr, threads, false};
            const PerfectOutcome outcome =
                alternating ? searcher.SearchAfter(first, played, cancel, request)
                            : searcher.Search(MakeSearchInput(game, row.side, input.rules), cancel,
                                              request);
            if (outcome.cancelled) {
                review.cancelled = true;
                break;
            }
            const auto it =
                std::find_if(outcome.moves.begin(), outcome.moves.end(), [&](const PerfectMove& m) {
                    return m.slot == move.slot && m.square == move.square;
                });
            if (it != outcome.moves.end())
                row.margin = it->margin;
            if (outcome.best)
                row.best = outcome.best->margin;
            // Loss is best minus margin: best 3 and margin -1 give a loss of 4, which Mistake
            // counts, being 2 or more.
            if (row.margin && row.best)
                row.loss = *row.best - *row.margin;
            if (row.Mistake()) {
                // Mistake needs loss, and loss is set only when outcome.best gave row.best, so
                // outcome.best is present here.
                row.better = MoveChoice{outcome.best->slot, outcome.best->square};
                row.betterLine = searcher.LineAfter(*row.better, cancel);
            }
        }
        // Played only after the search, which must see the position before the move; played and
        // review.moves grow together.
        PlayCard(game, move.slot, move.square, input.rules);
        played.push_back(move);
        review.moves.push_back(row);
        if (progress)
            progress(row.move, total);
    }
    return review;
}

} // namespace kav
