#pragma once
// What a search over the compact board fixes once, before laying its first card: the piece
// table (every relation two pieces can have, read off the game's own Relate), the board as
// found, the cards still in hand and which hand cards are alike. Any search that lays hand
// cards through MakeMove on a CompactBoard starts from here.

#include "search/compact_board.h"
#include "search/engine.h"

#include <cstdint>

namespace kav {

struct SearchSetup {
    PieceTable Pieces;
    CompactCells Root{};          // the field as found, the wall piece in slot 9
    std::uint16_t Hand = 0;       // bit s: hand slot s + 1 (0..4 opponent, 5..9 player) unplayed
    std::int8_t HandBonus[10][9]; // elemental bonus of hand slot s laid on square q
    // ClassOf[s]: the lowest slot of the same side holding a card that behaves alike in
    // every position (same ranks, element and bonus; the name plays no part).
    std::uint8_t ClassOf[10];

    // The card of hand slot s + 1.
    const TCard& HandCard(const SearchInput& in, int s) const {
        return s < 5 ? in.OpponentHand[s] : in.PlayerHand[s - 5];
    }
};

// Fills `setup` for a search of `in`. A hand card gets the bonus of the square it is laid on,
// as when the game lays it; a card found on the field keeps its own.
void BuildSearchSetup(const SearchInput& in, SearchSetup& setup);

// Puts hand slot `s` (0..9) on free square `q` of `cells` with its owner; the captures are
// MakeMove's to resolve.
inline void LayPiece(const PieceTable& pieces, CompactCells& cells, int s, int q) {
    cells.SetPiece(q, s);
    cells.Masks |= (1u << q) | (static_cast<unsigned>(pieces.Owner[s]) << (16 + q));
}

} // namespace kav
