/*
 * Each case puts its earlier cards straight onto a fresh board, puts the laid card on its square,
 * and calls MakeMove for that square with the case's rule options and combo flag. The test then
 * compares the owner map with the expected one and checks that no cell changed anything but its
 * owner. It also checks that, from a 5 to 5 start, the laying side gained one point per flipped
 * card while the total stayed 10.
 */
#include "rules/capture.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav {
namespace {

// One card of a case; in the owner maps the tens digit of square is the column and the units digit
// the row from the bottom, so 22 is the centre, 23 above it and 12 left of it.
struct Placed {
    int square;
    const char* face; // left, up, right, down
    char owner;       // 'o' or 'p'
    // Element bonus stored on the card; the cases show it counts only when Elemental is on.
    int bonus = 0;
};

// One table row: sameWall goes to FreshBoard, rules and combo go to MakeMove, and owners is the
// expected map in test::Owners form.
struct CaptureCase {
    const char* name;
    std::vector<Placed> before;
    Placed laid;
    RuleOptions rules;
    bool sameWall;
    const char* owners; // expected, rows top to bottom
    // When true, the move is played as a combo step: Same and Plus are skipped and only rank
    // comparison captures.
    bool combo = false;
};

constexpr RuleOptions kBasic{};
constexpr RuleOptions kElemental{.Elemental = true};
constexpr RuleOptions kSame{.Same = true};
constexpr RuleOptions kPlus{.Plus = true};
constexpr RuleOptions kPlusElemental{.Elemental = true, .Plus = true};
constexpr RuleOptions kSameElemental{.Elemental = true, .Same = true};

// The middle-row layout of a Same capture that chains: T at 22 matches 12 and 23; 12 beats
// 11 below it, and 11 beats 21 beside it.
const std::vector<Placed> kChain = {
    {12, "1139", 'o'}, {23, "1113", 'o'}, {11, "1191", 'o'}, {21, "1111", 'o'}};

// Worked Plus case: laid 2131 at 22 puts left 2 against 12's right 6 (sum 8) and right 3 against
// 32's left 5 (sum 8), so both are taken; with 6111 at 32 the sums are 8 and 9 and neither is.
const CaptureCase kCases[] = {
    // Basic, Elemental off: ranks compare as text.
    {"AceBeatsNine", {{12, "1191", 'o'}}, {22, "A111", 'p'}, kBasic, false, ".../pp./..."},
    {"EqualRanksHold", {{12, "1151", 'o'}}, {22, "5111", 'p'}, kBasic, false, ".../op./..."},
    {"AnyRankBeatsEmpty", {{12, "11-1", 'p'}}, {22, "1111", 'o'}, kBasic, false, ".../oo./..."},
    {"BonusIgnoredWithoutElemental", {{12, "1151", 'o'}}, {22, "5111", 'p', 1}, kBasic, false,
     ".../op./..."},
    {"OwnCardsAreLeftAlone", {{12, "1111", 'p'}}, {22, "A111", 'p'}, kBasic, false, ".../pp./..."},
    {"AllFourDirections",
     {{12, "1111", 'o'}, {32, "1111", 'o'}, {21, "1111", 'o'}, {23, "1111", 'o'}},
     {22, "2222", 'p'}, kBasic, false, ".p./ppp/.p."},
    // Elemental: value plus bonus, as signed numbers.
    {"AceMinusOneAgainstNine", {{12, "1191", 'o'}}, {22, "A111", 'p', -1}, kElemental, false,
     ".../op./..."},
    {"AceMinusOneAgainstNineMinusOne", {{12, "1191", 'o', -1}}, {22, "A111", 'p', -1}, kElemental,
     false, ".../pp./..."},
    {"FivePlusOneBeatsSixMinusOne", {{12, "1161", 'o', -1}}, {22, "5111", 'p', 1}, kElemental,
     false, ".../pp./..."},
    // Same.
    {"SameTakesBothMembers", {{12, "1131", 'o'}, {23, "1113", 'o'}}, {22, "3311", 'p'}, kSame,
     false, ".p./pp./..."},
    {"SameOff", {{12, "1131", 'o'}, {23, "1113", 'o'}}, {22, "3311", 'p'}, kBasic, false,
     ".o./op./..."},
    {"SameOnOwnPairStartsNoChain", {{12, "1139", 'p'}, {23, "1113", 'p'}, {11, "1111", 'o'}},
     {22, "3311", 'p'}, kSame, false, ".p./pp./o.."},
    {"SameComparesEmptyRanksAsEqual", {{12, "11-1", 'o'}, {23, "111-", 'o'}}, {22, "--11", 'p'},
     kSame, false, ".p./pp./..."},
    {"SameWallMatchesThroughTheWall", {{13, "1115", 'o'}}, {12, "A511", 'p'}, kSame, true,
     "p../p../..."},
    {"SameWallOff", {{13, "1115", 'o'}}, {12, "A511", 'p'}, kSame, false, "o../p../..."},
    {"SameWallCornerCapturesNoWall", {{12, "1112", 'o'}, {21, "2111", 'o'}}, {11, "A11A", 'p'},
     kSame, true, ".../o../po."},
    // Plus.
    {"PlusLeftAndRightInTheMiddleColumn", {{12, "1161", 'o'}, {32, "5111", 'o'}},
     {22, "2131", 'p'}, kPlus, false, ".../ppp/..."},
    {"PlusUpAndDownInTheMiddleRow", {{23, "1116", 'o'}, {21, "1511", 'o'}}, {22, "1213", 'p'},
     kPlus, false, ".p./.p./.p."},
    {"PlusNeverPairsWithAWall", {{13, "1119", 'o'}}, {12, "5611", 'p'}, kPlus, true,
     "o../p../..."},
    {"PlusIgnoresBonus", {{12, "1161", 'o'}, {32, "5111", 'o'}}, {22, "2131", 'p', -1},
     kPlusElemental, false, ".../ppp/..."},
    {"PlusNeedsEqualSums", {{12, "1161", 'o'}, {32, "6111", 'o'}}, {22, "2131", 'p'}, kPlus, false,
     ".../opo/..."},
    // Combo.
    {"SameCapturesChainDepthFirst", kChain, {22, "3311", 'p'}, kSame, false, ".p./pp./pp."},
    {"BasicCapturesOfTheLaidCardDoNotChain", kChain, {22, "A411", 'p'}, kBasic, false,
     ".p./pp./oo."},
    {"SameRunsBeforeBasicSoAnElementalWinnerChains", kChain, {22, "3311", 'p', 1},
     kSameElemental, false, ".p./pp./pp."},
    {"ElementalWinnerAloneDoesNotChain", kChain, {22, "3311", 'p', 1}, kElemental, false,
     ".p./pp./op."},
    {"ComboStepSkipsSameAndPlus", {{12, "1131", 'o'}, {23, "1113", 'o'}}, {22, "3311", 'p'},
     {.Elemental = false, .Same = true, .Plus = true}, false, ".o./op./...", true},
    {"ComboStepCapturesByRank", {{12, "1111", 'o'}, {32, "1111", 'o'}}, {22, "2121", 'p'}, kSame,
     false, ".../ppp/...", true},
};

// Makes gtest print a failing parameter by its case name instead of its bytes.
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class Capture : public testing::TestWithParam<CaptureCase> {};

TEST_P(Capture, ResolvesOwnersAndMovesOnePointPerCapture) {
    const CaptureCase& c = GetParam();
    // The wall ranks come from the fresh board, so sameWall decides whether Same can match against
    // the edge.
    TBoard board = test::FreshBoard(c.sameWall);
    for (const Placed& p : c.before)
        test::Put(board, p.square, test::Card("n", p.face), p.owner == 'p' ? kPlayer : kOpponent,
                  p.bonus);
    const std::uint8_t side = c.laid.owner == 'p' ? kPlayer : kOpponent;
    test::Put(board, c.laid.square, test::Card("t", c.laid.face), side, c.laid.bonus);
    // Snapshot taken after both Put steps, so the comparison below sees only what MakeMove itself
    // changed.
    const TBoard before = board;
    // Both sides start at 5, so every capture shows as one point moved from the loser to the
    // laying side.
    TScores scores = {5, 5};

    MakeMove(board, SquareX(c.laid.square), SquareY(c.laid.square), scores, c.combo, c.rules);

    EXPECT_EQ(test::Owners(board), c.owners);
    int flipped = 0;
    // Runs over 0 to 4 so the border cells holding the walls are compared too, not just the 3 by 3
    // field.
    for (int x = 0; x <= 4; ++x)
        for (int y = 0; y <= 4; ++y) {
            TCell expected = before.Cells[x][y];
            expected.Card.Owner = board.Cells[x][y].Card.Owner; // only owners may change
            EXPECT_EQ(board.Cells[x][y], expected) << x << y;
            // A flip is any owner change, including one made further down a chain.
            flipped += board.Cells[x][y].Card.Owner != before.Cells[x][y].Card.Owner;
        }
    // side doubles as the index into scores, as the total check below uses indices 0 and 1.
    EXPECT_EQ(scores[side], 5 + flipped);
    EXPECT_EQ(scores[0] + scores[1], 10);
}

INSTANTIATE_TEST_SUITE_P(Rules, Capture, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kav
