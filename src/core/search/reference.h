#pragma once
// The reference outcome search: the plain recursive count of every continuation, one thread,
// whole records copied at every move. It is slow by design and serves as the yardstick the
// fast engine (engine.h) is tested and measured against.

#include "model/records.h"
#include "rules/capture.h"
#include "search/tally.h"

#include <cstdint>

namespace kav {

// What the search writes besides the tally: the kept row per card of the side that moved
// first, and the position handed to the latest call.
struct ReferenceSearch {
    CardStats cardStats{};
    Board searchBoard{};
};

// Counts, from the player's side, every finished game that follows `Position` with `Side` to
// move, the sides alternating one card per level. Cards whose hand record has Used != 0 are
// not available; a square is free while its card's Used is 0.
//
// 1. SearchBoard := Position.
// 2. For each unplayed slot k of the moving side's hand (outer loop) and each free square in
//    the order 11, 12, 13, 21, ..., 33: lay a copy of the card (Used 1, its hand Owner, the
//    elemental bonus of the square when the square has an element) on a fresh copy of the
//    position and scores, count the move, resolve captures.
// 3. At Depth 0 the tally is reset to this first move before its subtree is counted.
// 4. MoveCount 9 counts one finished game in Tally; below 9 the search goes one level deeper
//    with the other side to move.
// 5. At Depth 0 row k of CardStats is updated: an empty row takes the tally; otherwise the
//    tally replaces the row when it is better for the side to move (see UpdateRow).
//
// Position, the caller's hands and scores are never changed.
void FindMove(const Board& Position, Scores PositionScores, Hand PlayerCards, Hand OpponentCards,
              std::uint8_t Side, MoveTally& Tally, std::uint8_t Depth, const RuleOptions& rules,
              ReferenceSearch& state);

// The row update after one first move at the top level. An empty row (Move 0) takes the
// tally. Otherwise, for the player (side 1) the tally replaces the row when it has fewer
// losses or more wins; for the opponent (side 0) when it has fewer wins or more losses.
// Both tests are strict and either is enough, so the result depends on the visiting order.
void UpdateRow(MoveTally& row, const MoveTally& tally, std::uint8_t side);

} // namespace kav
