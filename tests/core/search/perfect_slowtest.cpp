// The best-play search on whole deals, too long for the sanitizer runs: the comparison with
// plain minimax stops at seven free squares, where a position key that confuses positions
// would go unseen.
#include "rules/play.h"
#include "search/advice.h"
#include "search/perfect.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kav {
namespace {

// Ten random faces (ranks 1 to A, some elements), from `seed`.
Game RandomDeal(std::uint32_t seed, bool elements) {
    std::mt19937 random(seed);
    static constexpr char kRanks[] = "123456789A";
    static constexpr const char* kElements[] = {"", "", "", "F", "I", "W", "E"};
    std::array<std::string, 10> faces;
    std::array<std::string_view, 10> views;
    for (int i = 0; i < 10; ++i) {
        for (int edge = 0; edge < 4; ++edge)
            faces[i] += kRanks[random() % 10];
        views[i] = faces[i];
    }
    Game g = test::Dealt(views);
    if (elements) {
        for (int slot = 1; slot <= 10; ++slot)
            g.Slot(slot).element = kElements[random() % 7];
        g.board.cells[1][2].fieldElement = "F";
        g.board.cells[2][2].fieldElement = "W";
        g.board.cells[3][1].fieldElement = "E";
    }
    return g;
}

int BestMargin(const PerfectOutcome& outcome) {
    int best = -100;
    for (const PerfectMove& m : outcome.moves)
        best = std::max(best, m.margin.value_or(-100));
    return best;
}

// Each first move's margin is minus the best margin the other side has in the position it
// leads to, as a fresh search finds it: a table that mixed up positions deep in the first
// search would give some first move another position's value.
TEST(PerfectWholeDeals, EachFirstMoveIsWorthMinusTheBestReply) {
    struct Deal {
        std::uint32_t seed;
        RuleOptions rules;
        bool sameWall;
        bool oneCardDown; // else the empty field
        int side;
    };
    const Deal deals[] = {
        {11, {}, false, false, kOpponent},
        {12, {.elemental = true, .same = true, .plus = true}, true, false, kPlayer},
        {13, {.elemental = false, .same = true, .plus = false}, false, true, kPlayer},
        {14, {.elemental = true, .same = false, .plus = true}, false, true, kOpponent},
        {15, {.elemental = false, .same = true, .plus = true}, true, true, kPlayer},
    };
    const std::atomic<bool> cancel{false};
    for (const Deal& d : deals) {
        Game g = RandomDeal(d.seed, d.rules.elemental);
        SetSameWall(g.board, d.sameWall);
        int side = d.side;
        if (d.oneCardDown) { // the other side laid one card in the centre
            ASSERT_TRUE(PlayCard(g, side == kPlayer ? 1 : 6, 22, d.rules).played());
        }
        const PerfectOutcome outcome = SearchPerfect(MakeSearchInput(g, side, d.rules), cancel);
        ASSERT_FALSE(outcome.moves.empty()) << d.seed;
        for (const PerfectMove& move : outcome.moves) {
            Game after = g;
            ASSERT_TRUE(PlayCard(after, move.slot, move.square, d.rules).played());
            const PerfectOutcome reply =
                SearchPerfect(MakeSearchInput(after, 1 - side, d.rules), cancel);
            ASSERT_TRUE(move.margin.has_value());
            EXPECT_EQ(*move.margin, -BestMargin(reply))
                << "deal " << d.seed << ", slot " << move.slot << " onto " << move.square;
        }
    }
}

} // namespace
} // namespace kav
