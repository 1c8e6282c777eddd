/*
 * Fixes, once per search input, what the compact search needs before its first move: the piece
 * table through FillPieceTable, the unplayed hand slots, classes of interchangeable cards, the
 * root cells, a score offset, the side to move at each depth and the node count at each depth.
 * FirstMoveTasks needs a built setup; it splits the root into one task per card and free square of
 * the side to move.
 */
#include "search/search_setup.h"

#include "model/game.h"
#include "rules/play.h"

#include <algorithm>

namespace kav {
namespace {

const TCard& FieldCard(const TBoard& board, int q) {
    return board.Cells[IndexX(q)][IndexY(q)].Card;
}

} // namespace

void BuildSearchSetup(const SearchInput& in, SearchSetup& setup) {
    // Piece table and root are reset first, since the loops below only OR bits into them.
    setup.Pieces = PieceTable{};
    setup.Root = SearchNode{};

    // Every piece's owner and the relations of every two pieces that can meet.
    std::array<const TCard*, 10> hand{};
    for (int s = 0; s < 10; ++s)
        hand[s] = &setup.HandCard(in, s);
    FillPieceTable(in.Board, hand, setup.Pieces, setup.HandBonus);

    // Hand slots still to play, and alike cards of one side.
    for (int s = 0; s < 10; ++s) {
        const TCard& c = setup.HandCard(in, s);
        if (!c.Used)
            setup.Root.hand |= static_cast<std::uint16_t>(1u << s);
        setup.ClassOf[s] = static_cast<std::uint8_t>(s);
        setup.ClassSlots[s] = 0;
        // Only earlier slots of the same side are compared, and the first alike one lends its
        // class. If slots 5 and 8 are alike, ClassOf[8] is 5.
        for (int t = s < 5 ? 0 : 5; t < s; ++t)
            if (Interchangeable(setup.HandCard(in, t), c)) {
                setup.ClassOf[s] = setup.ClassOf[t];
                break;
            }
        setup.ClassSlots[setup.ClassOf[s]] |= static_cast<std::uint16_t>(1u << s);
    }
    // Each slot then gets its class's full mask, so every member sees all of its alike slots.
    for (int s = 0; s < 10; ++s)
        setup.ClassSlots[s] = setup.ClassSlots[setup.ClassOf[s]];

    // The board as found.
    CompactCells& cells = setup.Root.cells;
    for (int q = 0; q < 9; ++q)
        cells.SetPiece(q, kNoPiece);
    cells.SetPiece(9, kWallPiece);
    for (int q = 0; q < 9; ++q) {
        const TCard& c = FieldCard(in.Board, q);
        if (!c.Used)
            continue;
        cells.SetPiece(q, kFirstBoardPiece + q);
        // Bit q marks square q occupied; bit 16 + q holds the owner of its card.
        cells.Masks |= (1u << q) | ((c.Owner & 1u) << (16 + q));
    }
    setup.ScoreOffset = std::popcount(cells.Owners()) +
                        std::popcount(static_cast<unsigned>(setup.Root.hand & kSideSlots[kPlayer]));

    // The side to move at each depth, and the size of the tree below the start.
    int avail[2] = {std::popcount(static_cast<unsigned>(setup.Root.hand & kSideSlots[0])),
                    std::popcount(static_cast<unsigned>(setup.Root.hand & kSideSlots[1]))};
    int free = std::popcount(setup.Root.FreeSquares());
    std::uint64_t nodes = 1;
    for (int d = 0; d < 10; ++d) {
        // Sides alternate from in.Side, one per depth.
        setup.Side[d] = static_cast<std::uint8_t>((in.Side & 1u) ^ (d & 1));
        setup.TreeNodes[d] = nodes;
        // Each depth multiplies by the cards left to its side and the free squares, both counted
        // down after use and held at zero or above. With five cards each, nine free squares and
        // the opponent first, the counts are 1, 45, 1800.
        nodes *= static_cast<std::uint64_t>(std::max(0, avail[setup.Side[d]]--)) *
                 static_cast<std::uint64_t>(std::max(0, free--));
    }
}

std::vector<FirstMoveTask> FirstMoveTasks(const SearchSetup& setup) {
    std::vector<FirstMoveTask> tasks;
    for (int k = 0; k < 5; ++k) {
        // The player's hand occupies slots 5..9 and the opponent's 0..4; k counts within the hand.
        const int s = setup.Side[0] == kPlayer ? 5 + k : k;
        if (!((setup.Root.hand >> s) & 1u))
            continue;
        // Clearing the lowest set bit walks the free squares in rising order; countr_zero gives
        // each square's index.
        for (unsigned squares = setup.Root.FreeSquares(); squares; squares &= squares - 1)
            tasks.push_back({k, s, std::countr_zero(squares)});
    }
    return tasks;
}

} // namespace kav
