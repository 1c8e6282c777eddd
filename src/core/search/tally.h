#pragma once
// Counts of finished games under one first move, always from the player's side.

#include "model/records.h"

#include <array>
#include <cstdint>

namespace kav {

struct MoveTally {
    std::uint32_t move = 0; // square code of the first move, 0: empty record
    std::uint32_t losses = 0;
    std::uint32_t draws = 0;
    std::uint32_t wins = 0;

    friend bool operator==(const MoveTally&, const MoveTally&) = default;
};

// One row per hand slot (1..5 at index 0..4) of the side that was searched.
using CardStats = std::array<MoveTally, 5>;

// Folds the tally of one first move of a card into that card's row. An empty row (move 0)
// takes the tally. Otherwise, for the player (side 1) the tally replaces the row when it has
// fewer losses or more wins; for the opponent (side 0) when it has fewer wins or more losses.
// Either strict test is enough, so the row kept depends on the order the moves come in.
constexpr void UpdateRow(MoveTally& row, const MoveTally& tally, std::uint8_t side) {
    if (row.move == 0) {
        row = tally;
        return;
    }
    const bool better = side == kPlayer ? tally.losses < row.losses || tally.wins > row.wins
                                        : tally.wins < row.wins || tally.losses > row.losses;
    if (better)
        row = tally;
}

} // namespace kav
