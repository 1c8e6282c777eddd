#include "search/advice.h"

#include "support/boards.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

const std::array<std::string_view, 10> kFaces = {"1111", "2222", "3333", "4444", "5555",
                                                 "6666", "7777", "8888", "9999", "AAAA"};

// Two unplayed slots a and b (1..5 of the side's hand), rows given as (Losses, Wins).
struct ChoiceCase {
    int side;
    int a, b;
    std::pair<std::uint32_t, std::uint32_t> rowA, rowB;
    int chosen; // hand slot number 1..10
};

TEST(ChooseMove, FollowsTheChoiceRuleOfEachSide) {
    const ChoiceCase cases[] = {
        {kOpponent, 2, 4, {3, 1}, {3, 0}, 4}, // same losses, fewer wins
        {kOpponent, 2, 4, {3, 1}, {4, 9}, 4}, // more losses
        {kOpponent, 2, 4, {3, 1}, {3, 1}, 2}, // a tie keeps the lower slot
        {kOpponent, 2, 4, {3, 1}, {2, 0}, 2}, // fewer losses never wins
        {kPlayer, 1, 5, {2, 5}, {2, 7}, 10},  // same losses, more wins
        {kPlayer, 1, 5, {2, 5}, {1, 0}, 10},  // fewer losses
        {kPlayer, 1, 5, {2, 5}, {2, 5}, 6},   {kPlayer, 1, 5, {2, 5}, {3, 99}, 6},
    };
    for (const ChoiceCase& c : cases) {
        Game g = test::Dealt(kFaces);
        CardStats stats{};
        for (int k = 1; k <= 5; ++k)
            if (k != c.a && k != c.b)
                g.HandOf(c.side)[k - 1].laid = 1;
        // Played slots carry rows that would win, to show they are skipped.
        for (MoveTally& row : stats)
            row = {33, c.side == kPlayer ? 0u : 100u, 0, c.side == kPlayer ? 100u : 0u};
        stats[c.a - 1] = {11, c.rowA.first, 0, c.rowA.second};
        stats[c.b - 1] = {22, c.rowB.first, 0, c.rowB.second};
        const auto choice = ChooseMove(g, c.side, stats);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->slot, c.chosen)
            << "side " << c.side << " rows (" << c.rowA.first << "," << c.rowA.second << ") ("
            << c.rowB.first << "," << c.rowB.second << ")";
        EXPECT_EQ(choice->square, choice->slot % 5 == c.a % 5 ? 11 : 22);
    }
}

TEST(ChooseMove, NoChoiceWithoutAnUnplayedCardOrASearchedRow) {
    Game g = test::Dealt(kFaces);
    CardStats stats{};
    EXPECT_FALSE(ChooseMove(g, kPlayer, stats)); // nothing searched: rows empty
    stats[0] = {12, 0, 0, 1};
    EXPECT_EQ(ChooseMove(g, kPlayer, stats), (MoveChoice{6, 12}));
    // Empty rows of unplayed cards (a search cut short) can win the choice: still no move.
    EXPECT_FALSE(ChooseMove(g, kOpponent, stats));
    stats[1] = stats[2] = stats[3] = stats[4] = {13, 0, 0, 1};
    EXPECT_EQ(ChooseMove(g, kOpponent, stats), (MoveChoice{1, 12}));
    for (Card& c : g.opponentHand)
        c.laid = 1;
    EXPECT_FALSE(ChooseMove(g, kOpponent, stats));
}

TEST(ProposalFor, NamesTheCardAsStoredAndTheSquare) {
    Game g = test::Dealt(kFaces);
    g.Slot(8).name = "Thornback Warden of the North"; // stored with its first 14 characters
    const Proposal p = ProposalFor(g, {8, 22});
    EXPECT_EQ(p.card, "Thornback Ward");
    EXPECT_EQ(p.square, 22);
}

TEST(CanSearch, NeedsTenCardsAFreeSquareAndACardOfTheSide) {
    const Game dealt = test::Dealt(kFaces);
    EXPECT_TRUE(CanSearch(dealt, kPlayer));
    EXPECT_TRUE(CanSearch(dealt, kOpponent));

    for (int slot : {1, 3, 5, 6, 10}) {
        Game unnamed = dealt;
        unnamed.Slot(slot).name = "";
        EXPECT_FALSE(CanSearch(unnamed, kPlayer)) << slot;
        EXPECT_FALSE(CanSearch(unnamed, kOpponent)) << slot;
    }

    Game full = dealt;
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(
            PlayCard(full, i % 2 ? 6 + i / 2 : 1 + i / 2, SquareCode(1 + i / 3, 1 + i % 3), {})
                .played());
    EXPECT_FALSE(CanSearch(full, kPlayer)); // the player still holds a card

    Game opponentOut = dealt;
    for (int slot = 1; slot <= 5; ++slot)
        ASSERT_TRUE(
            PlayCard(opponentOut, slot, SquareCode(1 + (slot - 1) / 3, 1 + (slot - 1) % 3), {})
                .played());
    EXPECT_FALSE(CanSearch(opponentOut, kOpponent));
    EXPECT_TRUE(CanSearch(opponentOut, kPlayer));
}

TEST(MakeSearchInput, CopiesTheGameAndTheSide) {
    Game g = test::Dealt(kFaces);
    SetSameWall(g.board, true);
    ASSERT_TRUE(PlayCard(g, 7, 22, {}).played());
    const SearchInput in = MakeSearchInput(g, kOpponent, {true, false, true});
    EXPECT_EQ(in.board, g.board);
    EXPECT_EQ(in.scores, g.scores);
    EXPECT_EQ(in.playerHand, g.playerHand);
    EXPECT_EQ(in.opponentHand, g.opponentHand);
    EXPECT_EQ(in.side, kOpponent);
    EXPECT_EQ(in.rules, (RuleOptions{true, false, true}));
}

} // namespace
} // namespace kav
