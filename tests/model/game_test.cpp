/*
 * Tests the game-record helpers on a 5 by 5 grid of cells whose outer ring is wall and whose inner
 * 3 by 3 is the field, with square xy held in Cells[x][y]. They cover resetting a game, the Same
 * Wall flags, the invariant check CheckGame and card-face comparison. Games come from test::Dealt,
 * which fills the hands from rank strings, and moves go through PlayCard with default rules.
 */
#include "model/game.h"
#include "support/boards.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

TEST(NewGame, ResetsSquaresScoresAndHandsButKeepsSameWallAndOldCardData) {
    Game g = test::Dealt(
        {"1111", "1111", "1111", "1111", "1111", "2222", "2222", "2222", "2222", "2222"});
    // Same Wall is switched on before the move so the reset can be seen to keep it.
    SetSameWall(g.Board, true);
    // Slot 6 goes to centre square 22, which is Cells[2][2].
    ASSERT_TRUE(PlayCard(g, 6, 22, {}).played());
    // Only index 0, square 11, gets a code; every other square must come out with no field
    // element.
    std::array<ElementCodeText, 9> elements{};
    elements[0] = "F"; // square 11

    ResetGameRecords(g, elements);

    EXPECT_EQ(g.Board.MoveCount, 0);
    // Both scores go back to five each.
    EXPECT_EQ(g.Scores, (TScores{5, 5}));
    EXPECT_FALSE(g.PlayerHand[0].Used);
    EXPECT_EQ(g.PlayerHand[0].Name, "card 6"); // hand records keep their cards
    const TCell& centre = g.Board.Cells[2][2];
    EXPECT_FALSE(centre.Card.Used);
    EXPECT_TRUE(centre.CardTag.empty());
    EXPECT_EQ(centre.Card.Name, "card 6"); // stale, never read while the square is free
    EXPECT_EQ(g.Board.Cells[1][1].FieldElement, "F");
    EXPECT_TRUE(g.Board.Cells[1][2].FieldElement.empty());
    // Each wall cell beside the field keeps Used and an A rank on the one face checked per side;
    // Cells[0][2] has no Left rank.
    EXPECT_TRUE(g.Board.Cells[0][2].Card.Used); // Same Wall survives
    EXPECT_EQ(g.Board.Cells[0][2].Card.Right, "A");
    EXPECT_EQ(g.Board.Cells[4][2].Card.Left, "A");
    EXPECT_EQ(g.Board.Cells[2][0].Card.Up, "A");
    EXPECT_EQ(g.Board.Cells[2][4].Card.Down, "A");
    EXPECT_TRUE(g.Board.Cells[0][2].Card.Left.empty());
    // The reset game must still pass every invariant CheckGame looks at.
    EXPECT_TRUE(CheckGame(g).empty());
}

TEST(SameWall, FlagsExactlyTheTwelveWallCellsNextToTheField) {
    TBoard b = test::FreshBoard();
    SetSameWall(b, true);
    int set = 0;
    for (int x = 0; x <= 4; ++x)
        for (int y = 0; y <= 4; ++y) {
            // A wall cell is any cell in row or column 0 or 4; corners touch no field square,
            // which leaves 4 sides times 3 cells, 12 in all.
            const bool wall = x == 0 || x == 4 || y == 0 || y == 4;
            const bool corner = (x == 0 || x == 4) && (y == 0 || y == 4);
            const bool expected = wall && !corner;
            EXPECT_EQ(b.Cells[x][y].Card.Used != 0, expected) << x << y;
            set += b.Cells[x][y].Card.Used;
        }
    EXPECT_EQ(set, 12);
    SetSameWall(b, false);
    // Switching Same Wall off must restore the board exactly to a fresh one.
    EXPECT_EQ(b, test::FreshBoard());
}

TEST(CheckGame, FindsBrokenInvariants) {
    Game g = test::Dealt(
        {"1111", "1111", "1111", "1111", "1111", "2222", "2222", "2222", "2222", "2222"});
    ASSERT_TRUE(PlayCard(g, 1, 11, {}).played());
    // The game after one move is valid, so each copy below fails for its single change alone.
    ASSERT_TRUE(CheckGame(g).empty());

    // The copies each break one thing: scores that no longer match the board, the placed card's
    // owner, one of its face ranks, the cell's tag and the move count.
    Game scores = g;
    scores.Scores = {6, 4};
    EXPECT_NE(CheckGame(scores), "");
    Game owner = g;
    owner.Board.Cells[1][1].Card.Owner = kPlayer;
    EXPECT_NE(CheckGame(owner), "");
    Game face = g;
    face.Board.Cells[1][1].Card.Up = "9";
    EXPECT_NE(CheckGame(face), "");
    Game tag = g;
    tag.Board.Cells[1][1].CardTag = "2";
    EXPECT_NE(CheckGame(tag), "");
    Game count = g;
    count.Board.MoveCount = 2;
    EXPECT_NE(CheckGame(count), "");
}

} // namespace
} // namespace kav

namespace kav {
namespace {

// A face is the four ranks and the element: an element alone tells two faces apart, while
// the name and the fields of play do not.
TEST(SameCardFace, RanksAndElementMakeTheFace) {
    TCard base;
    base.Name = "Сова";
    base.Left = "5";
    base.Up = "A";
    base.Right = "1";
    base.Down = "9";
    base.Element = "F";
    struct Case {
        const char* what;
        void (*change)(TCard&);
        bool same;
    };
    // Changes to the name or to the fields of play (Used, Owner, ElementBonus) keep the face; any
    // change to a rank or to the element, even clearing it, makes another face.
    const Case cases[] = {
        {"nothing changed", [](TCard&) {}, true},
        {"another name", [](TCard& c) { c.Name = "Филин"; }, true},
        {"played, owned, with a bonus",
         [](TCard& c) {
             c.Used = 1;
             c.Owner = kPlayer;
             c.ElementBonus = -1;
         },
         true},
        {"another element", [](TCard& c) { c.Element = "I"; }, false},
        {"no element", [](TCard& c) { c.Element = ""; }, false},
        {"another left rank", [](TCard& c) { c.Left = "6"; }, false},
        {"another down rank", [](TCard& c) { c.Down = "8"; }, false},
    };
    // Each case changes a copy and compares in both argument orders, so SameCardFace must give the
    // same answer either way round.
    for (const Case& k : cases) {
        TCard other = base;
        k.change(other);
        EXPECT_EQ(SameCardFace(base, other), k.same) << k.what;
        EXPECT_EQ(SameCardFace(other, base), k.same) << k.what;
    }
}

} // namespace
} // namespace kav
