#include "search/capture_kernel.h"

#include "core/search/generated_positions.h"
#include "search/advice.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

namespace kav {
namespace {

// The pieces and start of a search, as the engine sets them up.
struct KernelSetup {
    PieceTable pieces;
    std::int8_t handBonus[10][9] = {};
    CompactCells start{};
    unsigned hand = 0; // hand pieces not yet laid
    RuleOptions rules;
};

std::unique_ptr<KernelSetup> SetUpSearch(const test::GeneratedPosition& p) {
    auto k = std::make_unique<KernelSetup>();
    const SearchInput in = MakeSearchInput(p.game, p.side, p.rules);
    std::array<const Card*, 10> hand{};
    for (int s = 0; s < 10; ++s) {
        hand[s] = s < 5 ? &in.opponentHand[s] : &in.playerHand[s - 5];
        if (!hand[s]->laid)
            k->hand |= 1u << s;
    }
    FillPieceTable(in.board, hand, k->pieces, k->handBonus);
    for (int q = 0; q < 9; ++q)
        k->start.SetPiece(q, kNoPiece);
    k->start.SetPiece(9, kWallPiece);
    for (int q = 0; q < 9; ++q) {
        const Card& c = in.board.cells[q / 3 + 1][q % 3 + 1].card;
        if (c.laid) {
            k->start.SetPiece(q, kFirstBoardPiece + q);
            k->start.masks |= (1u << q) | ((c.owner & 1u) << (16 + q));
        }
    }
    k->rules = p.rules;
    return k;
}

// The kernel must take exactly the cards MakeMove takes, whatever lies around: every hand
// piece on every square free at the start, the other squares holding random pieces of play
// (or nothing) under random owners, with random cards, elements, rules and walls. The table
// is filled on one thread, on two, or on one per hardware thread.
TEST(CaptureKernel, TakesWhatMakeMoveTakesOnRandomPositions) {
    test::Rng rng(3141592);
    long long compared = 0, combos = 0;
    for (int setup = 0; setup < 60; ++setup) {
        const auto p = test::Generate(rng, 4 + setup % 6, ~0ull);
        const auto k = SetUpSearch(p);
        const CaptureKernel kernel(k->pieces, k->rules, k->start, k->hand, setup % 3);
        const unsigned freeAtStart = ~k->start.Used() & 0x1FFu;
        for (int trial = 0; trial < 40000; ++trial) {
            // Scatter unplayed pieces over some of the squares free at the start.
            CompactCells cells = k->start;
            unsigned unplaced = k->hand;
            for (unsigned f = freeAtStart; f; f &= f - 1) {
                const int q = std::countr_zero(f);
                if (unplaced == 0 || rng.Chance(25))
                    continue;
                int pick = rng.Below(std::popcount(unplaced));
                unsigned m = unplaced;
                while (pick-- > 0)
                    m &= m - 1;
                const int s = std::countr_zero(m);
                unplaced &= ~(1u << s);
                cells.SetPiece(q, s);
                cells.masks |= 1u << q;
            }
            // Random owners on every card, then a free square and an unplaced piece to lay.
            cells.masks = (cells.masks & 0xFFFFu) |
                          ((static_cast<unsigned>(rng.Next()) & cells.Used()) << 16);
            const unsigned free = ~cells.Used() & 0x1FFu;
            if (free == 0 || unplaced == 0)
                continue;
            unsigned m = free;
            for (int i = rng.Below(std::popcount(free)); i > 0; --i)
                m &= m - 1;
            const int q = std::countr_zero(m);
            m = unplaced;
            for (int i = rng.Below(std::popcount(unplaced)); i > 0; --i)
                m &= m - 1;
            const int s = std::countr_zero(m);

            CompactCells want = cells;
            want.SetPiece(q, s);
            want.masks |= (1u << q) | (static_cast<unsigned>(k->pieces.owner[s]) << (16 + q));
            CompactBoard board(k->pieces, want);
            Scores scores{5, 5};
            MakeMove(board, q / 3 + 1, q % 3 + 1, scores, false, k->rules);

            CompactCells got = cells;
            const int taken = kernel.Play(got, s, q);
            ASSERT_EQ(got.pieces, want.pieces) << "setup " << setup << " trial " << trial;
            ASSERT_EQ(got.masks, want.masks) << "setup " << setup << " trial " << trial;
            ASSERT_EQ(taken, scores[k->pieces.owner[s]] - 5);
            ++compared;
            combos += ((got.Owners() ^ cells.Owners()) & ~NeighbourMask(q) & ~(1u << q)) != 0;
        }
    }
    EXPECT_GT(compared, 1'500'000);
    EXPECT_GT(combos, 100) << combos; // the positions do reach past the neighbours
}

} // namespace
} // namespace kav
