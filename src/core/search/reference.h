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

// Counts, from the player's side, every finished game that follows `position` with `side` to
// move, the sides alternating one card per level. A hand card is available while its `used` is
// 0; a square is free while its card's `used` is 0.
//
// The moves are tried card by card (the moving side's unplayed slots in order) and, for each
// card, square by square in the order 11, 12, 13, 21, ..., 33. Each is laid on a fresh copy of
// the position and the scores, with the square's elemental bonus, and its captures resolved
// by MakeMove; a full field counts one finished game in `tally`, anything less goes one level
// deeper with the other side to move. At the top level (`depth` 0) the tally starts afresh
// with every first move and is folded into that card's row of `state.cardStats` by UpdateRow
// afterwards; `state.searchBoard` always holds the position last handed to a call.
//
// The caller's position, hands and scores are never changed.
void FindMove(const Board& position, Scores positionScores, Hand playerCards, Hand opponentCards,
              std::uint8_t side, MoveTally& tally, std::uint8_t depth, const RuleOptions& rules,
              ReferenceSearch& state);

} // namespace kav
