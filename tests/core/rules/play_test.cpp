#include "rules/play.h"
#include "support/boards.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

using test::Dealt;

// Opponent cards are weak, player cards strong: whoever lays last next to the other wins.
const std::array<std::string_view, 10> kFaces = {"1111", "1111", "1111", "1111", "1111",
                                                 "9999", "9999", "9999", "9999", "9999"};

TEST(PlayCard, LaysTheSlotsOwnCardWithTagOwnerAndBonus) {
    Game g = Dealt(kFaces);
    g.Slot(7).element = "W";
    g.board.cells[2][2].fieldElement = "W";
    g.board.cells[1][1].fieldElement = "w";
    g.board.cells[3][3].fieldElement = "F";

    ASSERT_TRUE(PlayCard(g, 7, 22, {}).played());
    ASSERT_TRUE(PlayCard(g, 6, 11, {}).played()); // no element on a square with one: -1
    ASSERT_TRUE(PlayCard(g, 2, 33, {}).played());
    ASSERT_TRUE(PlayCard(g, 3, 31, {}).played()); // square without element: 0

    const Cell& centre = g.board.cells[2][2];
    EXPECT_EQ(centre.cardTag, "7");
    EXPECT_EQ(centre.card.name, "card 7");
    EXPECT_EQ(centre.card.owner, kPlayer);
    EXPECT_EQ(centre.card.laid, 1);
    EXPECT_EQ(centre.card.elementBonus, 1);
    EXPECT_TRUE(g.Slot(7).laid);
    EXPECT_EQ(g.board.cells[1][1].card.elementBonus, -1); // Water is not Wind
    EXPECT_EQ(g.board.cells[3][3].card.elementBonus, -1);
    EXPECT_EQ(g.board.cells[3][3].cardTag, "2");
    EXPECT_EQ(g.board.cells[3][1].card.elementBonus, 0);
    EXPECT_EQ(g.board.moveCount, 4);
    EXPECT_EQ(g.Slot(7).elementBonus, 0); // the hand record keeps no bonus
}

TEST(PlayCard, ADroppedBoxPlaysItsOwnSlotEvenWhenNamesAgreeIn14Characters) {
    Game g = Dealt(kFaces);
    // Two different cards whose names share their first 14 characters.
    g.Slot(6) = test::MakeCard("Thornback Warden of the North", "1111");
    g.Slot(7) = test::MakeCard("Thornback Warden of the South", "AAAA");
    g.Slot(6).owner = g.Slot(7).owner = kPlayer;
    ASSERT_EQ(g.Slot(6).name, g.Slot(7).name);

    ASSERT_TRUE(PlayCard(g, 7, 22, {}).played());
    EXPECT_EQ(g.board.cells[2][2].card.left, "A");
    EXPECT_EQ(g.board.cells[2][2].cardTag, "7");
    EXPECT_FALSE(g.Slot(6).laid);
    EXPECT_TRUE(g.Slot(7).laid);
    EXPECT_TRUE(PlayCard(g, 6, 11, {}).played()); // the other box still has its card
}

TEST(PlayCard, RefusedDropsChangeNothing) {
    Game g = Dealt(kFaces);
    ASSERT_TRUE(PlayCard(g, 1, 22, {}).played());
    g.Slot(8).name = ""; // a slot that holds no card
    struct {
        int slot, square;
        PlayRefusal why;
    } const cases[] = {
        {0, 11, PlayRefusal::BadSlot},    {11, 11, PlayRefusal::BadSlot},
        {6, 10, PlayRefusal::BadSquare},  {6, 34, PlayRefusal::BadSquare},
        {6, 40, PlayRefusal::BadSquare},  {6, 22, PlayRefusal::SquareOccupied},
        {1, 11, PlayRefusal::SlotPlayed}, {8, 11, PlayRefusal::SlotEmpty},
    };
    for (const auto& c : cases) {
        Game copy = g;
        EXPECT_EQ(PlayCard(copy, c.slot, c.square, {}).refusal, c.why) << c.slot << " " << c.square;
        EXPECT_EQ(copy.board, g.board);
        EXPECT_EQ(copy.opponentHand, g.opponentHand);
        EXPECT_EQ(copy.playerHand, g.playerHand);
        EXPECT_EQ(copy.scores, g.scores);
    }
}

// Plays nine cards in the given order (slot, square) and returns the result of the ninth.
std::optional<GameResult> PlayOut(Game& g, const std::vector<std::pair<int, int>>& moves) {
    std::optional<GameResult> result;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const PlayOutcome o = PlayCard(g, moves[i].first, moves[i].second, {});
        EXPECT_TRUE(o.played()) << "move " << i;
        EXPECT_EQ(o.result.has_value(), i == 8) << "move " << i;
        result = o.result;
    }
    return result;
}

TEST(PlayCard, TheNinthCardEndsTheGameWithTheResultOfTheScores) {
    struct {
        const char* name;
        std::vector<std::pair<int, int>> moves;
        Scores scores;
        GameResult result;
    } const cases[] = {
        // The weak cards come last and take nothing: 5 to 5.
        {"draw",
         {{6, 11}, {7, 12}, {8, 13}, {9, 21}, {10, 22}, {1, 23}, {2, 31}, {3, 32}, {4, 33}},
         {5, 5},
         GameResult::Draw},
        // The strong player cards lay next to the weak ones and take them.
        {"player ahead",
         {{1, 11}, {6, 12}, {2, 31}, {7, 32}, {3, 22}, {8, 21}, {4, 13}, {9, 23}, {5, 33}},
         {1, 9},
         GameResult::PlayerAhead},
    };
    for (const auto& c : cases) {
        Game g = Dealt(kFaces);
        EXPECT_EQ(PlayOut(g, c.moves), c.result) << c.name;
        EXPECT_EQ(g.scores, c.scores) << c.name;
        EXPECT_EQ(PlayCard(g, 10, 11, {}).refusal, PlayRefusal::FieldFull);
    }
    // Opponent ahead: the same game with the faces swapped between the sides.
    std::array<std::string_view, 10> swapped{};
    for (int i = 0; i < 10; ++i)
        swapped[i] = kFaces[(i + 5) % 10];
    Game g = Dealt(swapped);
    EXPECT_EQ(
        PlayOut(g,
                {{6, 11}, {1, 12}, {7, 31}, {2, 32}, {8, 22}, {3, 21}, {9, 13}, {4, 23}, {10, 33}}),
        GameResult::OpponentAhead);
    EXPECT_EQ(g.scores, (Scores{9, 1}));
}

} // namespace
} // namespace kav
