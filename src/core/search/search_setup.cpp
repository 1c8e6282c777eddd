/*
 * Builds the fixed part of a compact-board search from a SearchInput: piece relations, card
 * classes, the starting board, the score offset, the capture kernel, and the side to move and tree
 * size at each depth. It also checks positions for consistency and lists the first moves.
 * BuildSearchSetup must run first, since NodeIsOk and FirstMoveTasks read root, classOf and side
 * from it.
 */
#include "search/search_setup.h"

#include "model/game.h"
#include "rules/play.h"

#include <algorithm>

namespace kav {
namespace {

const Card& FieldCard(const Board& board, int q) {
    return board.cells[IndexX(q)][IndexY(q)].card;
}

} // namespace

void BuildSearchSetup(const SearchInput& in, SearchSetup& setup, int threads) {
    setup.pieces = PieceTable{};
    setup.root = SearchNode{};

    // Every piece's owner and the relations of every two pieces that can meet.
    std::array<const Card*, 10> hand{};
    for (int s = 0; s < 10; ++s)
        hand[s] = &setup.HandCard(in, s);
    FillPieceTable(in.board, hand, setup.pieces, setup.handBonus);

    // Hand slots still to play, and alike cards of one side.
    for (int s = 0; s < 10; ++s) {
        const Card& c = setup.HandCard(in, s);
        if (!c.laid)
            setup.root.hand |= static_cast<std::uint16_t>(1u << s);
        setup.classOf[s] = static_cast<std::uint8_t>(s);
        setup.classSlots[s] = 0;
        // Only earlier slots of the same side are compared (0..4 or 5..9), so the class is the
        // lowest alike slot: if slots 6 and 8 are alike, classOf[8] is 6.
        for (int t = s < 5 ? 0 : 5; t < s; ++t)
            if (Interchangeable(setup.HandCard(in, t), c)) {
                setup.classOf[s] = setup.classOf[t];
                break;
            }
        setup.classSlots[setup.classOf[s]] |= static_cast<std::uint16_t>(1u << s);
    }
    // Each member gets its class's full mask: with 6 and 8 alike, classSlots[6] and classSlots[8]
    // both hold bits 6 and 8.
    for (int s = 0; s < 10; ++s)
        setup.classSlots[s] = setup.classSlots[setup.classOf[s]];

    // The board as found.
    CompactCells& cells = setup.root.cells;
    for (int q = 0; q < 9; ++q)
        cells.SetPiece(q, kNoPiece);
    cells.SetPiece(9, kWallPiece);
    for (int q = 0; q < 9; ++q) {
        const Card& c = FieldCard(in.board, q);
        if (!c.laid)
            continue;
        cells.SetPiece(q, kFirstBoardPiece + q);
        // Bit q marks the square used; bit 16 + q is set when the owner is 1.
        cells.masks |= (1u << q) | ((c.owner & 1u) << (16 + q));
    }
    // PlayerGain subtracts this, so it reads 0 at the start.
    setup.scoreOffset = std::popcount(cells.Owners()) +
                        std::popcount(static_cast<unsigned>(setup.root.hand & kSideSlots[kPlayer]));

    setup.kernel =
        std::make_unique<CaptureKernel>(setup.pieces, in.rules, cells, setup.root.hand, threads);

    // The side to move at each depth, and the size of the tree below the start.
    int avail[2] = {std::popcount(static_cast<unsigned>(setup.root.hand & kSideSlots[0])),
                    std::popcount(static_cast<unsigned>(setup.root.hand & kSideSlots[1]))};
    int free = std::popcount(setup.root.FreeSquares());
    std::uint64_t nodes = 1;
    for (int d = 0; d < 10; ++d) {
        setup.side[d] = static_cast<std::uint8_t>((in.side & 1u) ^ (d & 1));
        setup.treeNodes[d] = nodes;
        // Each level multiplies by the mover's remaining cards and the free squares, clamped at
        // zero: from a full start, depths 0, 1 and 2 hold 1, 45 and 1800 nodes.
        nodes *= static_cast<std::uint64_t>(std::max(0, avail[setup.side[d]]--)) *
                 static_cast<std::uint64_t>(std::max(0, free--));
    }
}

bool SearchSetup::NodeIsOk(const SearchNode& n, int depth) const {
    std::uint32_t layout = 0;
    std::uint16_t laidSlots = 0;
    int laid = 0;
    // Rejects a moved wall, an owner bit on an empty square, or any bit outside the nine square
    // bits and nine owner bits.
    if (n.cells.PieceAt(9) != kWallPiece || (n.cells.Owners() & ~n.cells.Used()) != 0 ||
        (n.cells.masks & 0xFE00FE00u) != 0)
        return false;
    for (int q = 0; q < 9; ++q) {
        const int piece = n.cells.PieceAt(q);
        const bool free = (n.FreeSquares() >> q) & 1u;
        if (free != (piece == kNoPiece))
            return false;
        // Pieces below kFirstBoardPiece are hand slots, numbered as the slot itself.
        if (piece < kFirstBoardPiece) {
            layout += LayoutStep(piece, q);
            laidSlots |= static_cast<std::uint16_t>(1u << piece);
            ++laid;
        }
    }
    return laid == depth && layout == n.layout && (laidSlots & n.hand) == 0 &&
           (laidSlots | n.hand) == root.hand;
}

std::vector<FirstMoveTask> FirstMoveTasks(const SearchSetup& setup) {
    std::vector<FirstMoveTask> tasks;
    for (int k = 0; k < 5; ++k) {
        const int s = setup.side[0] == kPlayer ? 5 + k : k;
        if (!((setup.root.hand >> s) & 1u))
            continue;
        // Clearing the lowest set bit each turn visits the free squares in rising order.
        for (unsigned squares = setup.root.FreeSquares(); squares; squares &= squares - 1)
            tasks.push_back({k, s, std::countr_zero(squares)});
    }
    return tasks;
}

} // namespace kav
