/*
 * Tests MakeMove, which resolves the captures of a card already put in its square, in two ways.
 * Named cases set up a few cards and the laid card, then run the move with and without a
 * CaptureRecord, checking owners, scores and the record's bit masks. A randomized test then runs
 * 20000 trials against StepByStep, a recursive reading of the rules, and requires the same owners
 * and scores. Square 22 is column 2, row 2, and row 3 comes first in the owner strings.
 */
#include "rules/capture.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

namespace kav {
namespace {

// A card set before the move: square is column digit then row digit, and bonus is the element
// bonus Put stores on the card.
struct Placed {
    int square;
    const char* face; // left, up, right, down
    char owner;       // 'o' or 'p'
    int bonus = 0;
};

struct CaptureCase {
    const char* name;
    std::vector<Placed> before;
    Placed laid;
    RuleOptions rules;
    bool sameWall;
    // Three rows of three, separated by '/', with 'o', 'p' or '.' for empty; ".p./pp./..." gives
    // the player 23, 12 and 22.
    const char* owners; // expected, rows top to bottom
    // Runs the move as a chained step: Same and Plus are skipped, and rank captures chain.
    bool combo = false;
};

// Designated initializers must follow the declaration order elemental, same, plus, which the
// positional initializer in the random test also relies on.
constexpr RuleOptions kBasic{};
constexpr RuleOptions kElemental{.elemental = true};
constexpr RuleOptions kSame{.same = true};
constexpr RuleOptions kPlus{.plus = true};
constexpr RuleOptions kPlusElemental{.elemental = true, .plus = true};
constexpr RuleOptions kSameElemental{.elemental = true, .same = true};

// The middle-row layout of a Same capture that chains: T at 22 matches 12 and 23; 12 beats
// 11 below it, and 11 beats 21 beside it.
const std::vector<Placed> kChain = {
    {12, "1139", 'o'}, {23, "1113", 'o'}, {11, "1191", 'o'}, {21, "1111", 'o'}};

// Faces read left, up, right, down. In FivePlusOneBeatsSixMinusOne the laid left rank scores 5 + 1
// = 6 against the neighbour's right rank at 6 - 1 = 5. In PlusNeverPairsWithAWall the card at 12
// scores 5 + 10 against the wall's A and 6 + 9 against 13, equal sums that still take nothing.
const CaptureCase kCases[] = {
    // Basic, Elemental off: ranks compare as text.
    {"AceBeatsNine", {{12, "1191", 'o'}}, {22, "A111", 'p'}, kBasic, false, ".../pp./..."},
    {"EqualRanksHold", {{12, "1151", 'o'}}, {22, "5111", 'p'}, kBasic, false, ".../op./..."},
    {"AnyRankBeatsEmpty", {{12, "11-1", 'p'}}, {22, "1111", 'o'}, kBasic, false, ".../oo./..."},
    {"BonusIgnoredWithoutElemental",
     {{12, "1151", 'o'}},
     {22, "5111", 'p', 1},
     kBasic,
     false,
     ".../op./..."},
    {"OwnCardsAreLeftAlone", {{12, "1111", 'p'}}, {22, "A111", 'p'}, kBasic, false, ".../pp./..."},
    {"AllFourDirections",
     {{12, "1111", 'o'}, {32, "1111", 'o'}, {21, "1111", 'o'}, {23, "1111", 'o'}},
     {22, "2222", 'p'},
     kBasic,
     false,
     ".p./ppp/.p."},
    // Elemental: value plus bonus, as signed numbers.
    {"AceMinusOneAgainstNine",
     {{12, "1191", 'o'}},
     {22, "A111", 'p', -1},
     kElemental,
     false,
     ".../op./..."},
    {"AceMinusOneAgainstNineMinusOne",
     {{12, "1191", 'o', -1}},
     {22, "A111", 'p', -1},
     kElemental,
     false,
     ".../pp./..."},
    {"FivePlusOneBeatsSixMinusOne",
     {{12, "1161", 'o', -1}},
     {22, "5111", 'p', 1},
     kElemental,
     false,
     ".../pp./..."},
    // Same.
    {"SameTakesBothMembers",
     {{12, "1131", 'o'}, {23, "1113", 'o'}},
     {22, "3311", 'p'},
     kSame,
     false,
     ".p./pp./..."},
    {"SameOff",
     {{12, "1131", 'o'}, {23, "1113", 'o'}},
     {22, "3311", 'p'},
     kBasic,
     false,
     ".o./op./..."},
    {"SameOnOwnPairStartsNoChain",
     {{12, "1139", 'p'}, {23, "1113", 'p'}, {11, "1111", 'o'}},
     {22, "3311", 'p'},
     kSame,
     false,
     ".p./pp./o.."},
    {"SameComparesEmptyRanksAsEqual",
     {{12, "11-1", 'o'}, {23, "111-", 'o'}},
     {22, "--11", 'p'},
     kSame,
     false,
     ".p./pp./..."},
    {"SameWallMatchesThroughTheWall",
     {{13, "1115", 'o'}},
     {12, "A511", 'p'},
     kSame,
     true,
     "p../p../..."},
    {"SameWallOff", {{13, "1115", 'o'}}, {12, "A511", 'p'}, kSame, false, "o../p../..."},
    {"SameWallCornerCapturesNoWall",
     {{12, "1112", 'o'}, {21, "2111", 'o'}},
     {11, "A11A", 'p'},
     kSame,
     true,
     ".../o../po."},
    // Plus.
    {"PlusLeftAndRightInTheMiddleColumn",
     {{12, "1161", 'o'}, {32, "5111", 'o'}},
     {22, "2131", 'p'},
     kPlus,
     false,
     ".../ppp/..."},
    {"PlusUpAndDownInTheMiddleRow",
     {{23, "1116", 'o'}, {21, "1511", 'o'}},
     {22, "1213", 'p'},
     kPlus,
     false,
     ".p./.p./.p."},
    {"PlusNeverPairsWithAWall", {{13, "1119", 'o'}}, {12, "5611", 'p'}, kPlus, true, "o../p../..."},
    {"PlusIgnoresBonus",
     {{12, "1161", 'o'}, {32, "5111", 'o'}},
     {22, "2131", 'p', -1},
     kPlusElemental,
     false,
     ".../ppp/..."},
    {"PlusNeedsEqualSums",
     {{12, "1161", 'o'}, {32, "6111", 'o'}},
     {22, "2131", 'p'},
     kPlus,
     false,
     ".../opo/..."},
    // Combo.
    {"SameCapturesChainDepthFirst", kChain, {22, "3311", 'p'}, kSame, false, ".p./pp./pp."},
    {"BasicCapturesOfTheLaidCardDoNotChain",
     kChain,
     {22, "A411", 'p'},
     kBasic,
     false,
     ".p./pp./oo."},
    {"SameRunsBeforeBasicSoAnElementalWinnerChains",
     kChain,
     {22, "3311", 'p', 1},
     kSameElemental,
     false,
     ".p./pp./pp."},
    {"ElementalWinnerAloneDoesNotChain",
     kChain,
     {22, "3311", 'p', 1},
     kElemental,
     false,
     ".p./pp./op."},
    {"ComboStepSkipsSameAndPlus",
     {{12, "1131", 'o'}, {23, "1113", 'o'}},
     {22, "3311", 'p'},
     {.elemental = false, .same = true, .plus = true},
     false,
     ".o./op./...",
     true},
    {"ComboStepCapturesByRank",
     {{12, "1111", 'o'}, {32, "1111", 'o'}},
     {22, "2121", 'p'},
     kSame,
     false,
     ".../ppp/...",
     true},
};

// Lets googletest print a failing parameter by its case name.
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

class Capture : public testing::TestWithParam<CaptureCase> {};

TEST_P(Capture, ResolvesOwnersAndMovesOnePointPerCapture) {
    const CaptureCase& c = GetParam();
    Board board = test::FreshBoard(c.sameWall);
    for (const Placed& p : c.before)
        test::Put(board, p.square, test::MakeCard("n", p.face),
                  p.owner == 'p' ? kPlayer : kOpponent, p.bonus);
    const std::uint8_t side = c.laid.owner == 'p' ? kPlayer : kOpponent;
    // The laid card is in its square before MakeMove runs, as the move only resolves captures.
    test::Put(board, c.laid.square, test::MakeCard("t", c.laid.face), side, c.laid.bonus);
    const Board before = board;
    Scores scores = {5, 5};
    // The same move with a recorder: it must change nothing and name every card taken.
    Board recorded = board;
    Scores recordedScores = {5, 5};
    CaptureRecord record;
    MakeMove(recorded, SquareX(c.laid.square), SquareY(c.laid.square), recordedScores, c.combo,
             c.rules, &record);

    MakeMove(board, SquareX(c.laid.square), SquareY(c.laid.square), scores, c.combo, c.rules);

    EXPECT_EQ(test::Owners(board), c.owners);
    int flipped = 0;
    for (int x = 0; x <= 4; ++x)
        for (int y = 0; y <= 4; ++y) {
            Cell expected = before.cells[x][y];
            expected.card.owner = board.cells[x][y].card.owner; // only owners may change
            EXPECT_EQ(board.cells[x][y], expected) << x << y;
            // Every changed owner is one capture.
            flipped += board.cells[x][y].card.owner != before.cells[x][y].card.owner;
        }
    // Each capture moves one point to the mover: two captures from five each leave the mover at 7,
    // the total still 10.
    EXPECT_EQ(scores[side], 5 + flipped);
    EXPECT_EQ(scores[0] + scores[1], 10);

    EXPECT_EQ(recorded, board);
    EXPECT_EQ(recordedScores, scores);
    unsigned taken = 0;
    for (int sq = 0; sq < 9; ++sq)
        if (board.cells[IndexX(sq)][IndexY(sq)].card.owner !=
            before.cells[IndexX(sq)][IndexY(sq)].card.owner)
            taken |= 1u << sq;
    EXPECT_EQ(record.taken, taken);
    // The Same, Plus and beaten masks may name only cards that were taken.
    EXPECT_EQ((record.same | record.plus | record.beaten) & ~taken, 0u);
}

// The rules read step by step, as a player would apply them: each capture is followed at
// once by its combo. MakeMove works with sets of squares instead; on any board both must
// leave the same owners and scores.
struct StepByStep {
    // References, so Lay and Take change the caller's board and scores in place.
    Board& b;
    Scores& scores;
    const RuleOptions& rules;

    // Edges 0 to 3 are left, up, right and down. The neighbour in direction e touches with its
    // edge (e + 2) % 4, so my right (2) meets its left (0).
    static const Rank& RankOn(const Card& c, int edge) {
        return edge == 0 ? c.left : edge == 1 ? c.up : edge == 2 ? c.right : c.down;
    }
    // Up is +y, so row 3 is the top row of the owner strings.
    static constexpr int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, 1, 0, -1};

    // Walls at indices 0 and 4 are never taken or scored.
    bool Inside(int x, int y) const { return x >= 1 && x <= 3 && y >= 1 && y <= 3; }
    const Card& At(int x, int y) const { return b.cells[x][y].card; }

    // Empty, wall and own cards are skipped. Every flip in a move goes to one side, so a card
    // changes hands at most once and the recursion ends.
    void Take(int x, int y, std::uint8_t side, bool chain) {
        Card& c = b.cells[x][y].card;
        if (!Inside(x, y) || !c.laid || c.owner == side)
            return;
        c.owner = side;
        ++scores[side];
        --scores[1 - side];
        if (chain)
            Lay(x, y, true);
    }

    void Lay(int x, int y, bool combo) {
        const Card& t = At(x, y);
        const std::uint8_t side = t.owner;
        // Text equality, so walls from Same Wall match, and two empty ranks match too.
        auto same = [&](int e) {
            const Card& n = At(x + dx[e], y + dy[e]);
            return n.laid && RankOn(n, (e + 2) % 4) == RankOn(t, e);
        };
        auto sum = [&](int e) {
            return ValueOf(RankOn(t, e)) + ValueOf(RankOn(At(x + dx[e], y + dy[e]), (e + 2) % 4));
        };
        // Plus pairs only neighbours on the field, so a wall never counts.
        auto field = [&](int e) {
            return Inside(x + dx[e], y + dy[e]) && At(x + dx[e], y + dy[e]).laid;
        };
        // Same, then Plus: every matching pair of neighbours, each member taken with a combo.
        for (int phase = 0; phase < 2 && !combo; ++phase)
            for (int e1 = 0; e1 < 4; ++e1)
                for (int e2 = e1 + 1; e2 < 4; ++e2) {
                    // A neighbour in two matching pairs is reached twice, but the second Take
                    // finds it already owned.
                    const bool pair =
                        phase == 0 ? rules.same && same(e1) && same(e2)
                                   : rules.plus && field(e1) && field(e2) && sum(e1) == sum(e2);
                    if (pair) {
                        Take(x + dx[e1], y + dy[e1], side, true);
                        Take(x + dx[e2], y + dy[e2], side, true);
                    }
                }
        // Then the basic rule; its captures chain only in a combo step.
        for (int e = 0; e < 4; ++e) {
            if (!field(e))
                continue;
            const Card& n = At(x + dx[e], y + dy[e]);
            const Rank& mine = RankOn(t, e);
            const Rank& theirs = RankOn(n, (e + 2) % 4);
            // Elemental compares signed value plus bonus. Otherwise the Rank order decides, byte
            // by byte, with the empty rank lowest.
            const bool beats =
                rules.elemental ? ValueOf(mine) + t.elementBonus > ValueOf(theirs) + n.elementBonus
                                : theirs < mine;
            // These captures chain only when this Lay is itself a combo step.
            if (beats)
                Take(x + dx[e], y + dy[e], side, combo);
        }
    }
};

TEST(Capture, MatchesAStepByStepReadingOfTheRulesOnRandomBoards) {
    // A fixed seed makes each failing trial reproducible from the number printed.
    std::mt19937 rng(20261215);
    const std::string_view ranks[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "", "x"};
    for (int trial = 0; trial < 20000; ++trial) {
        Board board = test::FreshBoard(rng() % 2 != 0);
        const RuleOptions rules{rng() % 2 != 0, rng() % 2 != 0, rng() % 2 != 0};
        // Few distinct ranks, so that Same, Plus and combos come up often.
        auto rank = [&] { return ranks[rng() % 3 == 0 ? rng() % 12 : rng() % 4]; };
        for (int sq = 0; sq < 9; ++sq) {
            // About a quarter of the squares stay empty.
            if (rng() % 4 == 0)
                continue;
            Card c;
            c.name = "c";
            c.left = rank();
            c.up = rank();
            c.right = rank();
            c.down = rank();
            // sq 0 to 8 becomes square 11 to 33; the owner is 0 or 1 and the bonus -1, 0 or 1.
            test::Put(board, 10 * (sq / 3 + 1) + sq % 3 + 1, c,
                      static_cast<std::uint8_t>(rng() % 2), static_cast<int>(rng() % 3) - 1);
        }
        const int x = static_cast<int>(rng() % 3) + 1, y = static_cast<int>(rng() % 3) + 1;
        // An empty square ends the trial unchecked, so fewer than 20000 boards are compared.
        if (!board.cells[x][y].card.laid)
            continue;
        // About one move in eight runs as a combo step.
        const bool combo = rng() % 8 == 0;
        Board expected = board;
        Scores scores{5, 5}, expectedScores{5, 5};
        // The reference runs on a copy taken before MakeMove changes the board.
        StepByStep{expected, expectedScores, rules}.Lay(x, y, combo);

        MakeMove(board, x, y, scores, combo, rules);

        ASSERT_EQ(test::Owners(board), test::Owners(expected)) << "trial " << trial;
        ASSERT_EQ(scores, expectedScores) << "trial " << trial;
    }
}

// Test names come from the case names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Rules, Capture, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kav
