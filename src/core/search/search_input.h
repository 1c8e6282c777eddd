#pragma once
// The position a search starts from, as every search of this folder takes it.

#include "model/records.h"
#include "rules/capture.h"

#include <cstdint>

namespace kav {

// A position to search: the board (Same Wall included), its scores, both hands (cards with
// laid != 0 are not available) and the side to move. Owner fields must be 0 or 1.
struct SearchInput {
    Board board{};
    Scores scores{5, 5};
    Hand playerHand{};
    Hand opponentHand{};
    std::uint8_t side = kPlayer;
    RuleOptions rules{};

    friend bool operator==(const SearchInput&, const SearchInput&) = default;
};

} // namespace kav
