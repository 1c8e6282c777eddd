#include "search/search_setup.h"

#include "model/game.h"
#include "rules/play.h"

namespace kav {
namespace {

const Card& FieldCard(const Board& board, int q) {
    return board.cells[IndexX(q)][IndexY(q)].card;
}

} // namespace

void BuildSearchSetup(const SearchInput& in, SearchSetup& setup) {
    setup.pieces = PieceTable{};
    setup.root = CompactCells{};
    setup.hand = 0;

    // 1. Every piece's owner and the relations of every two pieces that can meet.
    std::array<const Card*, 10> hand{};
    for (int s = 0; s < 10; ++s)
        hand[s] = &setup.HandCard(in, s);
    FillPieceTable(in.board, hand, setup.pieces, setup.handBonus);

    // 3. Hand slots still to play, and alike cards of one side.
    for (int s = 0; s < 10; ++s) {
        const Card& c = setup.HandCard(in, s);
        if (!c.used)
            setup.hand |= static_cast<std::uint16_t>(1u << s);
        setup.classOf[s] = static_cast<std::uint8_t>(s);
        for (int t = s < 5 ? 0 : 5; t < s; ++t)
            if (Interchangeable(setup.HandCard(in, t), c)) {
                setup.classOf[s] = setup.classOf[t];
                break;
            }
    }

    // 4. The board as found.
    for (int q = 0; q < 9; ++q)
        setup.root.SetPiece(q, kNoPiece);
    setup.root.SetPiece(9, kWallPiece);
    for (int q = 0; q < 9; ++q) {
        const Card& c = FieldCard(in.board, q);
        if (!c.used)
            continue;
        setup.root.SetPiece(q, kFirstBoardPiece + q);
        setup.root.masks |= (1u << q) | ((c.owner & 1u) << (16 + q));
    }
}

} // namespace kav
