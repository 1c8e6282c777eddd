/*
 * Checks the game model on hands dealt by a test helper: ResetGameRecords starting over on a
 * played game, SetSameWall adding and removing the wall cards, CheckGame reporting broken
 * invariants, and SameCardFace telling faces apart. Squares are two digits that index cells[x][y],
 * so square 22 is the centre cells[2][2], field squares run from 11 to 33, and the wall sits at
 * indices 0 and 4.
 */
#include "model/game.h"
#include "support/boards.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

TEST(NewGame, ResetsSquaresScoresAndHandsButKeepsSameWallAndOldCardData) {
    Game g = test::Dealt(
        {"1111", "1111", "1111", "1111", "1111", "2222", "2222", "2222", "2222", "2222"});
    SetSameWall(g.board, true);
    // Laying slot 6 in the centre gives the reset a laid card, a tag and a move count to clear.
    ASSERT_TRUE(PlayCard(g, 6, 22, {}).played());
    std::array<ElementCodeText, 9> elements{};
    // Entry 0 is square 11; entries left empty give their squares no element, which is checked on
    // square 12 below.
    elements[0] = "F"; // square 11

    ResetGameRecords(g, elements);

    EXPECT_EQ(g.board.moveCount, 0);
    // Five each again, whatever the earlier move took.
    EXPECT_EQ(g.scores, (Scores{5, 5}));
    EXPECT_FALSE(g.playerHand[0].laid);
    EXPECT_EQ(g.playerHand[0].name, "card 6"); // hand records keep their cards
    const Cell& centre = g.board.cells[2][2];
    EXPECT_FALSE(centre.card.laid);
    EXPECT_TRUE(centre.cardTag.empty());
    EXPECT_EQ(centre.card.name, "card 6"); // stale, never read while the square is free
    EXPECT_EQ(g.board.cells[1][1].fieldElement, "F");
    EXPECT_TRUE(g.board.cells[1][2].fieldElement.empty());
    // Each wall cell beside the middle of a side carries "A" only on the edge that faces the
    // field: right for x = 0, left for x = 4, up for y = 0 and down for y = 4. Its other edges
    // stay empty.
    EXPECT_TRUE(g.board.cells[0][2].card.laid); // Same Wall survives
    EXPECT_EQ(g.board.cells[0][2].card.right, "A");
    EXPECT_EQ(g.board.cells[4][2].card.left, "A");
    EXPECT_EQ(g.board.cells[2][0].card.up, "A");
    EXPECT_EQ(g.board.cells[2][4].card.down, "A");
    EXPECT_TRUE(g.board.cells[0][2].card.left.empty());
    EXPECT_TRUE(CheckGame(g).empty());
}

// 25 cells, minus the 9 field squares and the 4 corners, leave 12.
TEST(SameWall, FlagsExactlyTheTwelveWallCellsNextToTheField) {
    Board b = test::FreshBoard();
    SetSameWall(b, true);
    int set = 0;
    for (int x = 0; x <= 4; ++x)
        for (int y = 0; y <= 4; ++y) {
            const bool wall = x == 0 || x == 4 || y == 0 || y == 4;
            const bool corner = (x == 0 || x == 4) && (y == 0 || y == 4);
            const bool expected = wall && !corner;
            EXPECT_EQ(b.cells[x][y].card.laid != 0, expected) << x << y;
            set += b.cells[x][y].card.laid;
        }
    EXPECT_EQ(set, 12);
    SetSameWall(b, false);
    // Turning the wall off must give back the fresh board exactly, with nothing left on the wall
    // cells.
    EXPECT_EQ(b, test::FreshBoard());
}

TEST(CheckGame, FindsBrokenInvariants) {
    Game g = test::Dealt(
        {"1111", "1111", "1111", "1111", "1111", "2222", "2222", "2222", "2222", "2222"});
    ASSERT_TRUE(PlayCard(g, 1, 11, {}).played());
    ASSERT_TRUE(CheckGame(g).empty());

    // Each copy changes one field of the valid one-card game, and CheckGame must report every one
    // of them.
    Game scores = g;
    scores.scores = {6, 4};
    EXPECT_NE(CheckGame(scores), "");
    Game owner = g;
    owner.board.cells[1][1].card.owner = kPlayer;
    EXPECT_NE(CheckGame(owner), "");
    Game face = g;
    face.board.cells[1][1].card.up = "9";
    EXPECT_NE(CheckGame(face), "");
    Game tag = g;
    tag.board.cells[1][1].cardTag = "2";
    EXPECT_NE(CheckGame(tag), "");
    Game count = g;
    count.board.moveCount = 2;
    EXPECT_NE(CheckGame(count), "");
}

} // namespace
} // namespace kav

namespace kav {
namespace {

// A face is the four ranks and the element: an element alone tells two faces apart, while
// the name and the fields of play do not.
TEST(SameCardFace, RanksAndElementMakeTheFace) {
    Card base;
    base.name = "Сова";
    base.left = "5";
    base.up = "A";
    base.right = "1";
    base.down = "9";
    base.element = "F";
    struct Case {
        const char* what;
        void (*change)(Card&);
        bool same;
    };
    // Captureless lambdas convert to the plain function pointer in Case.
    const Case cases[] = {
        {"nothing changed", [](Card&) {}, true},
        {"another name", [](Card& c) { c.name = "Филин"; }, true},
        {"played, owned, with a bonus",
         [](Card& c) {
             c.laid = 1;
             c.owner = kPlayer;
             c.elementBonus = -1;
         },
         true},
        {"another element", [](Card& c) { c.element = "I"; }, false},
        {"no element", [](Card& c) { c.element = ""; }, false},
        {"another left rank", [](Card& c) { c.left = "6"; }, false},
        {"another down rank", [](Card& c) { c.down = "8"; }, false},
    };
    for (const Case& k : cases) {
        Card other = base;
        k.change(other);
        EXPECT_EQ(SameCardFace(base, other), k.same) << k.what;
        // Both orders are checked, so the comparison must be symmetric.
        EXPECT_EQ(SameCardFace(other, base), k.same) << k.what;
    }
}

} // namespace
} // namespace kav
