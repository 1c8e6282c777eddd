// Whole searches, too long for the sanitizer runs.
#include "core/search/generated_positions.h"
#include "search/advice.h"
#include "search/engine.h"
#include "search/reference.h"
#include "support/boards.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

// From an empty field every first move has 116,121,600 finished games under it, and the 45
// of them 5,225,472,000. Cards alike in each hand keep this quick; the counts do not depend
// on the cards. Under the basic rules positions three cards from the end are kept by what
// lies around their free squares.
//
// Every row is the same (the cards of each hand are), and its split into losses, draws and
// wins is pinned: a count that moved games between them would keep the totals.
TEST(EngineTotals, EmptyFieldCountsEveryGame) {
    const struct {
        RuleOptions rules;
        int side;
        MoveTally row; // the kept square, then losses, draws and wins (the player's)
    } cases[] = {
        {RuleOptions{true, true, true}, kOpponent, {33, 91'716'480, 14'699'520, 9'705'600}},
        {RuleOptions{true, true, true}, kPlayer, {33, 62'706'240, 25'554'240, 27'861'120}},
        {RuleOptions{}, kOpponent, {31, 99'437'760, 13'884'480, 2'799'360}},
        {RuleOptions{}, kPlayer, {33, 68'935'680, 30'248'640, 16'937'280}},
    };
    for (const auto& [rules, side, split] : cases) {
        SCOPED_TRACE("side " + std::to_string(side) + (rules.same ? ", all rules" : ", basic"));
        Game g = test::Dealt(
            {"5A19", "5A19", "5A19", "5A19", "5A19", "7338", "7338", "7338", "7338", "7338"});
        SetSameWall(g.board, true);
        std::atomic<bool> cancel{false};
        const SearchOutcome out = Search(MakeSearchInput(g, side, rules), cancel, nullptr, 2);
        ASSERT_TRUE(out.searched);
        EXPECT_EQ(out.games, 5'225'472'000u);
        for (const MoveTally& row : out.cardStats) {
            EXPECT_EQ(std::uint64_t{row.losses} + row.draws + row.wins, 116'121'600u);
            EXPECT_EQ(row, split) << row.move << " " << row.losses << " " << row.draws << " "
                                  << row.wins;
        }
        EXPECT_EQ(std::uint64_t{out.tally.losses} + out.tally.draws + out.tally.wins, 116'121'600u);
        EXPECT_EQ(out.tally.move, 33u);
    }
}

// Seven free squares with full hands: about three million games through memo and threads.
TEST(EngineTotals, EqualsTheReferenceWithSevenFreeSquares) {
    Game g = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    g.board.cells[1][1].fieldElement = "W";
    g.board.cells[3][2].fieldElement = "F";
    g.Slot(7).element = "W";
    SetSameWall(g.board, true);
    const RuleOptions rules{true, true, true};
    ASSERT_TRUE(PlayCard(g, 4, 22, rules).played());
    ASSERT_TRUE(PlayCard(g, 9, 13, rules).played());
    const SearchInput in = MakeSearchInput(g, kOpponent, rules);
    std::atomic<bool> cancel{false};
    const SearchOutcome got = Search(in, cancel, nullptr, 2);
    ReferenceSearch state;
    MoveTally tally{};
    FindMove(in.board, in.scores, in.playerHand, in.opponentHand, in.side, tally, 0, in.rules,
             state);
    EXPECT_EQ(got.cardStats, state.cardStats);
    EXPECT_EQ(got.tally, tally);
    EXPECT_EQ(got.games, 2'903'040u);
}

} // namespace
} // namespace kav
