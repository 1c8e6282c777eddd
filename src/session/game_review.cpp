/*
 * Replays a saved game move by move. At each position where the mover can search, a perfect search
 * gives the margin of the move played and the best margin. ReviewInputOf builds the starting game,
 * rules and move list from the saved record. The review stops early on cancellation or at the
 * first move the game refuses, keeping the rows made before it.
 */
#include "session/game_review.h"

#include "rules/play.h"
#include "search/perfect.h"
#include "session/game_session.h"

#include <algorithm>

namespace kav {

bool ReviewedMove::ResultChanged() const {
    if (!margin || !best)
        return false;
    // Reduces a margin to its result: 1 win, 0 draw, -1 loss.
    auto result = [](int m) { return (m > 0) - (m < 0); };
    // True only when the result drops. A best of +2 against a played 0 counts, but +3 against +1
    // does not.
    return result(*margin) < result(*best);
}

ReviewInput ReviewInputOf(const SavedGame& saved) {
    ReviewInput input;
    for (int slot = 1; slot <= 10; ++slot) {
        const CardFace& face = saved.Hands[slot - 1];
        // An empty face leaves the slot a default card.
        input.start.Slot(slot) = face.Empty() ? TCard{} : RecordOfFace(face, slot);
    }
    ResetGameRecords(input.start, saved.SquareElements);
    SetSameWall(input.start.Board, saved.SameWall);
    input.rules = saved.Rules;
    input.moves = saved.Moves;
    return input;
}

GameReview ReviewGame(const ReviewInput& input, const std::atomic<bool>& cancel,
                      const ReviewProgress& progress, int threads) {
    GameReview review;
    Game game = input.start;
    const int total = static_cast<int>(input.moves.size());
    for (std::size_t i = 0; i < input.moves.size(); ++i) {
        // Checked before each move, so a cancel ends the review between searches.
        if (cancel.load(std::memory_order_relaxed)) {
            review.cancelled = true;
            break;
        }
        const MoveChoice& played = input.moves[i];
        ReviewedMove row;
        row.move = static_cast<int>(i) + 1;
        row.slot = played.Slot;
        row.square = played.Square;
        // The index of the refused move is zero-based; rows for the moves before it stay in the
        // review.
        if (CheckPlay(game, played.Slot, played.Square) != PlayRefusal::None) {
            review.badMove = i;
            break;
        }
        row.side = SlotOwner(played.Slot);
        // Where no search is possible, the row is kept without margins.
        if (CanSearch(game, row.side)) {
            const PerfectOutcome outcome = SearchPerfect(
                MakeSearchInput(game, row.side, input.rules), cancel, nullptr, threads);
            if (outcome.Cancelled) {
                review.cancelled = true;
                break;
            }
            // The played move's margin is taken from the search's list; if the move is not listed,
            // margin stays unset.
            const auto it =
                std::find_if(outcome.Moves.begin(), outcome.Moves.end(), [&](const PerfectMove& m) {
                    return m.Slot == played.Slot && m.Square == played.Square;
                });
            if (it != outcome.Moves.end())
                row.margin = it->Margin;
            if (outcome.Best)
                row.best = outcome.Best->Margin;
            if (row.margin && row.best)
                row.loss = *row.best - *row.margin;
        }
        // The recorded move is played whether or not it was searched, so the next position follows
        // the game.
        PlayCard(game, played.Slot, played.Square, input.rules);
        review.moves.push_back(row);
        if (progress)
            progress(row.move, total);
    }
    return review;
}

} // namespace kav
