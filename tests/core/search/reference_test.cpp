#include "search/reference.h"

#include "search/advice.h"
#include "support/boards.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

struct ReferenceRun {
    CardStats stats{};
    MoveTally tally{};
    ReferenceSearch state;
};

ReferenceRun Reference(const Game& g, int side, const RuleOptions& rules, MoveTally tally = {}) {
    ReferenceRun r;
    r.tally = tally;
    FindMove(g.board, g.scores, g.playerHand, g.opponentHand, static_cast<std::uint8_t>(side),
             r.tally, 0, rules, r.state);
    r.stats = r.state.cardStats;
    return r;
}

// Opponent weak, player strong.
const std::array<std::string_view, 10> kFaces = {"1111", "2222", "1111", "3333", "1111",
                                                 "9999", "8888", "9999", "7777", "9999"};

TEST(FindMove, OneFreeSquareCountsOneGamePerCard) {
    Game g = test::Dealt(kFaces);
    // Eight cards down, four of each side; the player keeps cards 9 and 10 and one more.
    const int plays[][2] = {{1, 11}, {6, 12}, {2, 13}, {7, 21}, {3, 23}, {8, 31}, {4, 32}, {9, 33}};
    for (auto [slot, square] : plays)
        ASSERT_TRUE(PlayCard(g, slot, square, {}).played());
    const Game before = g;
    const ReferenceRun r = Reference(g, kOpponent, {});
    EXPECT_EQ(r.stats[0], MoveTally{}); // played before the search: row stays empty
    EXPECT_EQ(r.stats[3], MoveTally{});
    EXPECT_EQ(r.stats[4].move, 22u);
    EXPECT_EQ(r.stats[4].losses + r.stats[4].draws + r.stats[4].wins, 1u);
    EXPECT_EQ(r.tally, r.stats[4]);
    EXPECT_EQ(r.state.searchBoard, g.board); // the last call was the top one: no deeper level
    EXPECT_EQ(g.board, before.board);
    EXPECT_EQ(g.playerHand, before.playerHand);
}

TEST(FindMove, NoCardForTheOtherSideCountsNothingAndKeepsTheFirstSquare) {
    Game g = test::Dealt(kFaces);
    const int plays[][2] = {{6, 11}, {7, 12}, {8, 13}, {9, 21}, {10, 23}, {1, 31}, {2, 32}};
    for (auto [slot, square] : plays)
        ASSERT_TRUE(PlayCard(g, slot, square, {}).played());
    const ReferenceRun r = Reference(g, kOpponent, {});
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(r.stats[k], (MoveTally{22, 0, 0, 0})) << "row " << k;
    EXPECT_EQ(r.tally, (MoveTally{33, 0, 0, 0}));
    EXPECT_EQ(ChooseMove(g, kOpponent, r.stats), (MoveChoice{3, 22}));
}

TEST(FindMove, CountsFromThePlayersSideWhenTheOpponentMoves) {
    Game g = test::Dealt(kFaces);
    // Two free squares: the opponent lays one of its two cards, then the player the last.
    const int plays[][2] = {{6, 11}, {1, 12}, {7, 13}, {2, 21}, {8, 31}, {3, 32}, {9, 33}};
    for (auto [slot, square] : plays)
        ASSERT_TRUE(PlayCard(g, slot, square, {}).played());
    const ReferenceRun r = Reference(g, kOpponent, {});
    // Whatever the opponent lays, the player's last 9999 wins: each card's two squares count
    // one win each (the player's), and the first is kept.
    EXPECT_EQ(r.stats[3], (MoveTally{22, 0, 0, 1}));
    EXPECT_EQ(r.stats[4], (MoveTally{22, 0, 0, 1}));
    EXPECT_EQ(r.tally, (MoveTally{23, 0, 0, 1}));
}

TEST(FindMove, CountsWhatPlayingTheCardForRealGives) {
    // The last free square has Water; the player's last card is 9999 of Water, Fire or none,
    // so it lays with +1 or -1 and, under Elemental, captures the 9s around it or not.
    for (std::string_view element : {"W", "F", ""}) {
        Game g = test::Dealt(
            {"9999", "9999", "9999", "9999", "9999", "1111", "1111", "1111", "1111", "9999"});
        g.Slot(10).element = element;
        g.board.cells[2][2].fieldElement = "W";
        const RuleOptions rules{true, false, false};
        const int plays[][2] = {{1, 12}, {6, 11}, {2, 21}, {7, 13},
                                {3, 23}, {8, 31}, {4, 32}, {9, 33}};
        for (auto [slot, square] : plays)
            ASSERT_TRUE(PlayCard(g, slot, square, rules).played());
        const ReferenceRun r = Reference(g, kPlayer, rules);
        ASSERT_TRUE(PlayCard(g, 10, 22, rules).played());
        const GameResult real = ResultOf(g.scores);
        const MoveTally want{22, real == GameResult::OpponentAhead, real == GameResult::Draw,
                             real == GameResult::PlayerAhead};
        EXPECT_EQ(r.stats[4], want) << "element '" << element << "'";
        EXPECT_EQ(g.board.cells[2][2].card.elementBonus, element == "W" ? 1 : -1);
    }
}

} // namespace
} // namespace kav
