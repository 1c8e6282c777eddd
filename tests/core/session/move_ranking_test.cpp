#include "session/move_ranking.h"

#include "search/advice.h"
#include "session/game_session.h"
#include "session/line_preview.h"
#include "support/boards.h"
#include "support/owner_thread.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

// Ten cards that take nothing from one another (all ranks 1), so only the order is at stake.
GameSession Dealt() {
    GameSession s;
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_TRUE(s.SetHandCard(slot, {"card " + std::to_string(slot), "1", "1", "1", "1", ""}));
    return s;
}

// Highest margin first; on equal margins the move its card's count row keeps with the most
// games won by the side to move (the counts shown only where the row keeps that square); then
// visiting order; moves without a margin last.
TEST(RankMoves, ByMarginThenGamesWonThenVisitingOrder) {
    const GameSession s = Dealt();
    PerfectOutcome best;
    best.moves = {{1, 11, 0}, {1, 12, 2}, {2, 11, 2}, {3, 11, std::nullopt},
                  {3, 12, 2}, {4, 11, -2}};
    CardStats rows{};
    rows[0] = {12, 5, 0, 9}; // card 1 keeps square 12: 5 of the player's losses
    rows[1] = {11, 7, 0, 1}; // card 2 keeps 11: 7
    rows[2] = {13, 9, 0, 0}; // card 3 keeps 13, not a move listed: no counts shown
    // The opponent to move: games it wins are the player's losses.
    const std::vector<RankedMove> ranked = RankMoves(s.Records(), kOpponent, {}, best, &rows);
    const std::pair<int, int> order[] = {{2, 11}, {1, 12}, {3, 12}, {1, 11}, {4, 11}, {3, 11}};
    ASSERT_EQ(ranked.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ranked[i].slot, order[i].first) << i;
        EXPECT_EQ(ranked[i].square, order[i].second) << i;
    }
    EXPECT_EQ(ranked[0].counts->losses, 7u);
    EXPECT_EQ(ranked[1].counts->losses, 5u);
    EXPECT_FALSE(ranked[2].counts);
    EXPECT_FALSE(ranked[5].margin);
    // Without counts the equal margins keep visiting order.
    const std::vector<RankedMove> plain = RankMoves(s.Records(), kOpponent, {}, best);
    EXPECT_EQ(plain[0].slot, 1);
    EXPECT_EQ(plain[0].square, 12);
    EXPECT_FALSE(plain[0].counts);
}

// On a worker: every move's margin as best play gives it (searched, or known already and
// taken as it stands), then each move's line as BestLine gives it, best moves first, all on
// the owner's thread.
TEST(RankingRun, BestPlayThenEveryLineInRankOrder) {
    Game game = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    const RuleOptions rules{.same = true, .plus = true};
    for (auto [slot, square] : {std::pair{1, 22}, {6, 11}, {2, 13}, {7, 33}})
        ASSERT_TRUE(PlayCard(game, slot, square, rules).played());
    const std::atomic<bool> never{false};
    const PerfectOutcome expected = SearchPerfect(MakeSearchInput(game, kOpponent, rules), never);
    const std::vector<RankedMove> byRank = RankMoves(game, kOpponent, rules, expected);

    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "best play known" : "best play searched");
        test::OwnerThread owner;
        RankingRun run(owner.Post());
        std::optional<PerfectOutcome> ranked;
        std::vector<std::size_t> order;
        std::vector<std::optional<std::vector<MoveChoice>>> lines;
        run.Start(
            game, kOpponent, rules, known ? std::optional(expected) : std::nullopt,
            [&](const PerfectOutcome& outcome) { ranked = outcome; },
            [&](std::size_t index, const std::optional<std::vector<MoveChoice>>& line) {
                order.push_back(index);
                lines.resize(std::max(lines.size(), index + 1));
                lines[index] = line;
            },
            1);
        owner.RunUntil([&] { return !run.Running(); });

        if (known) {
            EXPECT_FALSE(ranked);
        } else {
            ASSERT_TRUE(ranked);
            EXPECT_EQ(ranked->moves, expected.moves);
        }
        ASSERT_EQ(order.size(), expected.moves.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const PerfectMove& m = expected.moves[order[i]];
            EXPECT_EQ(m.slot, byRank[i].slot);
            EXPECT_EQ(m.square, byRank[i].square);
            EXPECT_EQ(lines[order[i]],
                      BestLine(game, kOpponent, rules, {m.slot, m.square}, never, 1));
        }
    }
}

TEST(LinePreview, ShowsStepsAndEndsWhenTheGameMoves) {
    GameSession s = Dealt();
    LinePreview preview(s);
    EXPECT_FALSE(preview.Start({}));
    EXPECT_FALSE(preview.Start({{1, 11}, {6, 11}})) << "a square taken twice";
    ASSERT_TRUE(preview.Start({{1, 11}, {6, 12}, {2, 13}}, 5));
    EXPECT_EQ(preview.Step(), 3);
    EXPECT_EQ(SquareOfSlot(preview.Shown(), 2), 13);
    EXPECT_TRUE(preview.Back());
    EXPECT_EQ(SquareOfSlot(preview.Shown(), 2), 0);
    EXPECT_EQ(SquareOfSlot(preview.Shown(), 6), 12);
    EXPECT_FALSE(preview.SetStep(4));
    EXPECT_EQ(s.MovesMade(), 0);
    EXPECT_EQ(preview.MovesShown(), (std::vector<MoveChoice>{{1, 11}, {6, 12}}));
    // Laid as the game's: the preview is over, each move can be taken back.
    EXPECT_EQ(PlayMoves(s, preview.MovesShown()), 2);
    EXPECT_FALSE(preview.Active());
    EXPECT_EQ(&preview.Shown(), &s.Records());
    EXPECT_TRUE(s.TakeBack());
    EXPECT_TRUE(s.TakeBack());
    EXPECT_FALSE(s.TakeBack());
}

} // namespace
} // namespace kav
