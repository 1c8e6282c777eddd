#pragma once
// Counts of finished games under one first move, always from the player's side.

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

} // namespace kav
