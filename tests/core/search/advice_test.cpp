#include "search/advice.h"

#include "core/search/generated_positions.h"
#include "search/engine.h"
#include "search/perfect.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <set>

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

// The margin best play gives `move` in `outcome`, none when it is not a first move there.
std::optional<int> MarginOf(const PerfectOutcome& outcome, const MoveChoice& move) {
    for (const PerfectMove& m : outcome.moves)
        if (m.slot == move.slot && m.square == move.square)
            return m.margin;
    return std::nullopt;
}

// Each level against best play on small generated positions: the count level is the rows'
// choice, best play a move of the highest margin, and a practice level a move at most its
// slack below it, drawn again the same by the same seed and not always the same move.
TEST(AdviseMove, EachLevelAgainstBestPlay) {
    test::Rng rng(25);
    std::atomic<bool> cancel{false};
    int positions = 0, withChoice = 0;
    for (int attempt = 0; attempt < 60; ++attempt) {
        const test::GeneratedPosition p = test::Generate(rng, 3 + attempt % 4, 20000);
        if (!CanSearch(p.game, p.side))
            continue;
        const SearchInput in = MakeSearchInput(p.game, p.side, p.rules);
        const PerfectOutcome best = SearchPerfect(in, cancel, nullptr, 1);
        if (!best.best || !best.best->margin)
            continue;
        const CardStats rows = Search(in, cancel, nullptr, 1).cardStats;
        ++positions;
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        EXPECT_EQ(AdviseMove(MoveLevel::Count, p.game, p.side, rows, true, best),
                  ChooseMove(p.game, p.side, rows));
        for (const bool countsDone : {false, true}) {
            const auto move = AdviseMove(MoveLevel::Best, p.game, p.side, rows, countsDone, best);
            ASSERT_TRUE(move);
            EXPECT_EQ(MarginOf(best, *move), best.best->margin);
        }
        for (const auto& [level, slack] :
             {std::pair{MoveLevel::Within2, 2}, std::pair{MoveLevel::Within4, 4}}) {
            std::set<std::pair<int, int>> near, drawn;
            for (const PerfectMove& m : best.moves)
                if (m.margin && *m.margin >= *best.best->margin - slack)
                    near.insert({m.slot, m.square});
            for (std::uint64_t seed = 0; seed < 40; ++seed) {
                // The counts are not needed: empty rows and counts not done.
                const auto move = AdviseMove(level, p.game, p.side, {}, false, best, seed);
                ASSERT_TRUE(move);
                EXPECT_EQ(move, AdviseMove(level, p.game, p.side, rows, true, best, seed));
                drawn.insert({move->slot, move->square});
            }
            EXPECT_TRUE(std::includes(near.begin(), near.end(), drawn.begin(), drawn.end()));
            EXPECT_EQ(drawn.size() > 1, near.size() > 1) << near.size() << " to draw from";
            withChoice += near.size() > 1;
        }
    }
    EXPECT_GT(positions, 20);
    EXPECT_GT(withChoice, 10);
}

// The draw of within2 and within4 takes every move at most 2 or 4 points below the best
// margin, the edges included, and nothing further down or without a margin.
TEST(AdviseMove, TheSlackOfEachLevelIsExact) {
    PerfectOutcome outcome;
    outcome.moves = {{1, 11, 5}, {2, 12, 3}, {3, 13, 1}, {4, 21, 0}, {5, 22, std::nullopt}};
    outcome.best = outcome.moves.front();
    const Game game = test::Dealt(kFaces);
    for (const auto& [level, want] :
         {std::pair{MoveLevel::Within2, std::set<std::pair<int, int>>{{1, 11}, {2, 12}}},
          std::pair{MoveLevel::Within4,
                    std::set<std::pair<int, int>>{{1, 11}, {2, 12}, {3, 13}}}}) {
        std::set<std::pair<int, int>> drawn;
        for (std::uint64_t seed = 0; seed < 64; ++seed) {
            const auto move = AdviseMove(level, game, kOpponent, {}, false, outcome, seed);
            ASSERT_TRUE(move);
            drawn.insert({move->slot, move->square});
        }
        EXPECT_EQ(drawn, want) << LevelName(level);
    }
}

TEST(MoveLevel, NamedForTheCommandLine) {
    for (const MoveLevel level : kMoveLevels)
        EXPECT_EQ(LevelNamed(LevelName(level)), level);
    EXPECT_FALSE(LevelNamed("Best"));
    EXPECT_FALSE(LevelNamed(""));
}

// The line behind the best move, move by move: each is a move of the highest margin for its
// side there, the line fills the field, and the game it plays ends with the best move's
// margin. Where no line finishes there is none.
TEST(BestLine, EveryMoveIsBestPlayToTheEnd) {
    test::Rng rng(2512);
    std::atomic<bool> cancel{false};
    int lines = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // No hand card marked laid off the field: the line is played with PlayCard, whose
        // consistency check wants every laid card on a square.
        const test::GeneratedPosition p = test::Generate(rng, 2 + attempt % 5, ~0ull);
        if (!CanSearch(p.game, p.side))
            continue;
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const PerfectOutcome root =
            SearchPerfect(MakeSearchInput(p.game, p.side, p.rules), cancel, nullptr, 1);
        ASSERT_FALSE(root.moves.empty());
        const PerfectMove first = root.best ? *root.best : root.moves.front();
        const auto line = BestLine(p.game, p.side, p.rules, {first.slot, first.square}, cancel, 1);
        ASSERT_EQ(line.has_value(), first.margin.has_value());
        if (!line)
            continue;
        ++lines;
        Game g = p.game;
        ASSERT_TRUE(PlayCard(g, first.slot, first.square, p.rules).played());
        ASSERT_EQ(line->size(), static_cast<std::size_t>(9 - g.board.moveCount));
        int mover = 1 - p.side;
        for (const MoveChoice& m : *line) {
            const PerfectOutcome here =
                SearchPerfect(MakeSearchInput(g, mover, p.rules), cancel, nullptr, 1);
            ASSERT_TRUE(here.best);
            EXPECT_EQ(MarginOf(here, m), here.best->margin) << m.slot << "@" << m.square;
            ASSERT_TRUE(PlayCard(g, m.slot, m.square, p.rules).played());
            mover = 1 - mover;
        }
        EXPECT_EQ(int(g.scores[p.side]) - int(g.scores[1 - p.side]), *first.margin);
    }
    EXPECT_GT(lines, 15);
}

TEST(BestLine, NoneWhereASideRunsOutOfCards) {
    // The player's five cards are down and the opponent has laid one: after the opponent's
    // next card the player has nothing to lay on the three squares left.
    Game g = test::Dealt(
        {"1111", "1111", "1111", "1111", "1111", "9999", "9999", "9999", "9999", "9999"});
    for (int slot = 6; slot <= 10; ++slot)
        ASSERT_TRUE(
            PlayCard(g, slot, SquareCode(1 + (slot - 6) / 3, 1 + (slot - 6) % 3), {}).played());
    ASSERT_TRUE(PlayCard(g, 1, 32, {}).played());
    std::atomic<bool> cancel{false};
    EXPECT_FALSE(BestLine(g, kOpponent, {}, {2, 23}, cancel));
    EXPECT_FALSE(BestLine(g, kOpponent, {}, {2, 32}, cancel)); // the square is taken
}

// A first move that cannot be played has no line, while both sides still hold cards as well.
TEST(BestLine, NoneAfterAFirstMoveThatCannotBePlayed) {
    Game g = test::Dealt(kFaces);
    for (const auto& [slot, square] : {std::pair{1, 11}, {6, 22}, {2, 33}, {7, 13}})
        ASSERT_TRUE(PlayCard(g, slot, square, {}).played());
    std::atomic<bool> cancel{false};
    ASSERT_TRUE(BestLine(g, kOpponent, {}, {3, 12}, cancel)); // a free square: a line
    for (const MoveChoice first :
         {MoveChoice{3, 22}, MoveChoice{3, 11}, MoveChoice{1, 12}, MoveChoice{3, 14}})
        EXPECT_FALSE(BestLine(g, kOpponent, {}, first, cancel))
            << first.slot << "@" << first.square;
}

} // namespace
} // namespace kav
