/*
 * Builds the search's piece table from the starting board and the ten hand cards. Each piece gets
 * its owner bit, and every piece, square and edge gets the Relate result against each possible
 * neighbour, or against the wall across when the edge leaves the field. Hand cards take the bonus
 * of the square they would land on. Board cards keep their own bonus everywhere. The hand bonuses
 * are also copied out to handBonus.
 */
#include "search/compact_board.h"

#include "rules/play.h"

namespace kav {

void FillPieceTable(const TBoard& start, const std::array<const TCard*, 10>& hand,
                    PieceTable& table, std::int8_t (&handBonus)[10][9]) {
    const TCard* card[kPieceCount] = {};
    int bonus[kPieceCount][9] = {};
    for (int s = 0; s < 10; ++s) {
        const TCard& c = *hand[s];
        card[s] = &c;
        for (int q = 0; q < 9; ++q) {
            // Square q maps to cell (q / 3 + 1, q % 3 + 1); for example, q = 5 gives x = 2, y = 3.
            const TCell& cell = start.Cells[q / 3 + 1][q % 3 + 1];
            // With no field element the card keeps its own ElementBonus; otherwise the field and
            // card elements decide.
            bonus[s][q] = cell.FieldElement.empty() ? c.ElementBonus
                                                    : ElementalBonus(cell.FieldElement, c.Element);
            handBonus[s][q] = static_cast<std::int8_t>(bonus[s][q]);
        }
        table.Owner[s] = c.Owner & 1u;
    }
    for (int q = 0; q < 9; ++q) {
        const TCard& c = start.Cells[q / 3 + 1][q % 3 + 1].Card;
        // Board pieces follow the hand pieces, so square 4 holds piece 14.
        const int piece = kFirstBoardPiece + q;
        card[piece] = &c;
        for (int r = 0; r < 9; ++r)
            bonus[piece][r] = c.ElementBonus;
        table.Owner[piece] = c.Owner & 1u;
    }

    for (int p = 0; p < kNoPiece; ++p)
        for (int q = 0; q < 9; ++q)
            for (Edge e : {kLeftEdge, kUpEdge, kRightEdge, kDownEdge}) {
                const Rank& mine = TBoardCaptureView::RankOf(*card[p], e);
                const int n = NeighbourSquare(q, e);
                // A negative neighbour means the edge faces a wall. The wall has a rank only when
                // its Used flag is set; otherwise Relate gets a null rank.
                if (n < 0) {
                    const TCard& wall = TBoardCaptureView::CardAcross(start, q, e);
                    table.Rel[p][q][e][kWallPiece] =
                        Relate(mine, bonus[p][q],
                               wall.Used ? &TBoardCaptureView::RankOf(wall, Opposite(e)) : nullptr,
                               0, false);
                    continue;
                }
                // Each neighbour piece k is related by its opposite-edge rank and its bonus on the
                // neighbour square n.
                for (int k = 0; k < kNoPiece; ++k)
                    table.Rel[p][q][e][k] =
                        Relate(mine, bonus[p][q], &TBoardCaptureView::RankOf(*card[k], Opposite(e)),
                               bonus[k][n], true);
            }
}

} // namespace kav
