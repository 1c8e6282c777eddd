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
    PieceTable pieces;
    CompactCells root{};          // the field as found, the wall piece in slot 9
    std::uint16_t hand = 0;       // bit s: hand slot s + 1 (0..4 opponent, 5..9 player) unplayed
    std::int8_t handBonus[10][9]; // elemental bonus of hand slot s laid on square q
    // classOf[s]: the lowest slot of the same side holding a card that behaves alike in
    // every position (same ranks, element and bonus; the name plays no part).
    std::uint8_t classOf[10];

    // The card of hand slot s + 1.
    const Card& HandCard(const SearchInput& in, int s) const {
        return s < 5 ? in.opponentHand[s] : in.playerHand[s - 5];
    }
};

// Fills `setup` for a search of `in`. A hand card gets the bonus of the square it is laid on,
// as when the game lays it; a card found on the field keeps its own.
void BuildSearchSetup(const SearchInput& in, SearchSetup& setup);

// Puts hand slot `s` (0..9) on free square `q` of `cells` with its owner; the captures are
// MakeMove's to resolve.
inline void LayPiece(const PieceTable& pieces, CompactCells& cells, int s, int q) {
    cells.SetPiece(q, s);
    cells.masks |= (1u << q) | (static_cast<unsigned>(pieces.owner[s]) << (16 + q));
}

} // namespace kav
