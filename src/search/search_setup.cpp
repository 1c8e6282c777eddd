#include "search/search_setup.h"

#include "model/game.h"
#include "rules/play.h"

namespace kav {
namespace {

bool SameFace(const TCard& a, const TCard& b) {
    return a.Left == b.Left && a.Up == b.Up && a.Right == b.Right && a.Down == b.Down &&
           a.Element == b.Element && a.ElementBonus == b.ElementBonus &&
           (a.Owner & 1u) == (b.Owner & 1u);
}

const TCard& FieldCard(const TBoard& board, int q) {
    return board.Cells[IndexX(q)][IndexY(q)].Card;
}

} // namespace

void BuildSearchSetup(const SearchInput& in, SearchSetup& setup) {
    setup.Pieces = PieceTable{};
    setup.Root = CompactCells{};
    setup.Hand = 0;

    // 1. Every piece's card and its elemental bonus on each square.
    const TCard* card[kPieceCount] = {};
    int bonus[kPieceCount][9] = {};
    for (int s = 0; s < 10; ++s) {
        const TCard& c = setup.HandCard(in, s);
        card[s] = &c;
        for (int q = 0; q < 9; ++q) {
            const TCell& cell = in.Board.Cells[IndexX(q)][IndexY(q)];
            bonus[s][q] = cell.FieldElement.empty() ? c.ElementBonus
                                                    : ElementalBonus(cell.FieldElement, c.Element);
            setup.HandBonus[s][q] = static_cast<std::int8_t>(bonus[s][q]);
        }
        setup.Pieces.Owner[s] = c.Owner & 1u;
    }
    for (int q = 0; q < 9; ++q) {
        const TCard& c = FieldCard(in.Board, q);
        const int piece = kFirstBoardPiece + q;
        card[piece] = &c;
        for (int r = 0; r < 9; ++r)
            bonus[piece][r] = c.ElementBonus;
        setup.Pieces.Owner[piece] = c.Owner & 1u;
    }

    // 2. The relations of every two pieces that can meet, and of every piece and the wall.
    for (int p = 0; p < kNoPiece; ++p)
        for (int q = 0; q < 9; ++q)
            for (Edge e : {kLeftEdge, kUpEdge, kRightEdge, kDownEdge}) {
                const Rank& mine = TBoardCaptureView::RankOf(*card[p], e);
                const int n = NeighbourSquare(q, e);
                if (n < 0) {
                    const TCard& wall = TBoardCaptureView::CardAcross(in.Board, q, e);
                    setup.Pieces.Rel[p][q][e][kWallPiece] =
                        Relate(mine, bonus[p][q],
                               wall.Used ? &TBoardCaptureView::RankOf(wall, Opposite(e)) : nullptr,
                               0, false);
                    continue;
                }
                for (int k = 0; k < kNoPiece; ++k)
                    setup.Pieces.Rel[p][q][e][k] =
                        Relate(mine, bonus[p][q], &TBoardCaptureView::RankOf(*card[k], Opposite(e)),
                               bonus[k][n], true);
            }

    // 3. Hand slots still to play, and alike cards of one side.
    for (int s = 0; s < 10; ++s) {
        const TCard& c = setup.HandCard(in, s);
        if (!c.Used)
            setup.Hand |= static_cast<std::uint16_t>(1u << s);
        setup.ClassOf[s] = static_cast<std::uint8_t>(s);
        for (int t = s < 5 ? 0 : 5; t < s; ++t)
            if (SameFace(setup.HandCard(in, t), c)) {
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
