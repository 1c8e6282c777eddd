/*
 * Builds the search's piece table: each piece 0..18 gets an owner bit and a bonus for every
 * square, then every piece on every square and edge is related to each piece that could lie on the
 * neighbouring square, or to the wall cell when the edge leaves the field.
 */
#include "search/compact_board.h"

#include "rules/play.h"

namespace kav {

void FillPieceTable(const Board& start, const std::array<const Card*, 10>& hand, PieceTable& table,
                    std::int8_t (&handBonus)[10][9]) {
    // Indexed by piece number; entries 19 and 20 stay empty and are never read, as both loops
    // below stop at kNoPiece.
    const Card* card[kPieceCount] = {};
    int bonus[kPieceCount][9] = {};
    for (int s = 0; s < 10; ++s) {
        const Card& c = *hand[s];
        card[s] = &c;
        for (int q = 0; q < 9; ++q) {
            // Field square q is cells[q / 3 + 1][q % 3 + 1]: q = 5 reads cells[2][3].
            const Cell& cell = start.cells[q / 3 + 1][q % 3 + 1];
            bonus[s][q] = cell.fieldElement.empty() ? c.elementBonus
                                                    : ElementalBonus(cell.fieldElement, c.element);
            handBonus[s][q] = static_cast<std::int8_t>(bonus[s][q]);
        }
        table.owner[s] = c.owner & 1u;
    }
    for (int q = 0; q < 9; ++q) {
        const Card& c = start.cells[q / 3 + 1][q % 3 + 1].card;
        const int piece = kFirstBoardPiece + q;
        card[piece] = &c;
        // A card found on the field keeps its own bonus on every square.
        for (int r = 0; r < 9; ++r)
            bonus[piece][r] = c.elementBonus;
        table.owner[piece] = c.owner & 1u;
    }

    // Relations with kNoPiece are left value-initialised, so a free neighbour reads as
    // EdgeRelation{}.
    for (int p = 0; p < kNoPiece; ++p)
        for (int q = 0; q < 9; ++q)
            for (Edge e : {kLeftEdge, kUpEdge, kRightEdge, kDownEdge}) {
                const Rank& mine = BoardCaptureView::RankOf(*card[p], e);
                const int n = NeighbourSquare(q, e);
                // Off the field only the kWallPiece entry is filled, with no rank when the wall
                // cell holds no laid card.
                if (n < 0) {
                    const Card& wall = BoardCaptureView::CardAcross(start, q, e);
                    table.rel[p][q][e][kWallPiece] =
                        Relate(mine, bonus[p][q],
                               wall.laid ? &BoardCaptureView::RankOf(wall, Opposite(e)) : nullptr,
                               0, false);
                    continue;
                }
                // The card across takes its bonus on square n, where it would lie.
                for (int k = 0; k < kNoPiece; ++k)
                    table.rel[p][q][e][k] =
                        Relate(mine, bonus[p][q], &BoardCaptureView::RankOf(*card[k], Opposite(e)),
                               bonus[k][n], true);
            }
}

} // namespace kav
