#pragma once
// Counts of finished games under one first move, always from the player's side.

#include <array>
#include <cstdint>

namespace kav {

struct TMoveTally {
    std::uint32_t Move = 0; // square code of the first move, 0: empty record
    std::uint32_t Losses = 0;
    std::uint32_t Draws = 0;
    std::uint32_t Wins = 0;

    friend bool operator==(const TMoveTally&, const TMoveTally&) = default;
};

// One row per hand slot (1..5 at index 0..4) of the side that was searched.
using TCardStats = std::array<TMoveTally, 5>;

} // namespace kav
