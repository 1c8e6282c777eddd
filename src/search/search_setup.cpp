#include "search/search_setup.h"

#include "model/game.h"
#include "rules/play.h"

namespace kav {
namespace {

const TCard& FieldCard(const TBoard& board, int q) {
    return board.Cells[IndexX(q)][IndexY(q)].Card;
}

} // namespace

void BuildSearchSetup(const SearchInput& in, SearchSetup& setup) {
    setup.Pieces = PieceTable{};
    setup.Root = CompactCells{};
    setup.Hand = 0;

    // 1. Every piece's owner and the relations of every two pieces that can meet.
    std::array<const TCard*, 10> hand{};
    for (int s = 0; s < 10; ++s)
        hand[s] = &setup.HandCard(in, s);
    FillPieceTable(in.Board, hand, setup.Pieces, setup.HandBonus);

    // 3. Hand slots still to play, and alike cards of one side.
    for (int s = 0; s < 10; ++s) {
        const TCard& c = setup.HandCard(in, s);
        if (!c.Used)
            setup.Hand |= static_cast<std::uint16_t>(1u << s);
        setup.ClassOf[s] = static_cast<std::uint8_t>(s);
        for (int t = s < 5 ? 0 : 5; t < s; ++t)
            if (Interchangeable(setup.HandCard(in, t), c)) {
                setup.ClassOf[s] = setup.ClassOf[t];
                break;
            }
    }

    // 4. The board as found.
    for (int q = 0; q < 9; ++q)
        setup.Root.SetPiece(q, kNoPiece);
    setup.Root.SetPiece(9, kWallPiece);
    for (int q = 0; q < 9; ++q) {
        const TCard& c = FieldCard(in.Board, q);
        if (!c.Used)
            continue;
        setup.Root.SetPiece(q, kFirstBoardPiece + q);
        setup.Root.Masks |= (1u << q) | ((c.Owner & 1u) << (16 + q));
    }
}

} // namespace kav
