/*
 * Tests ReviewRun, which reviews a game's remaining moves on a worker and posts progress and the
 * finished GameReview to the owner's thread. SixMovesLeft plays the first three of nine listed
 * moves on a dealt board and leaves the other six for review, keeping each run short. The tests
 * compare the posted review with a direct ReviewGame call, expect one progress step per reviewed
 * move, and check that a restart hides the earlier run and that a cancel still reports what was
 * done.
 */
#include "session/review_run.h"

#include "support/boards.h"
#include "support/owner_thread.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

using Owner = test::OwnerThread;

// The last six cards of a game: each review is quick.
ReviewInput SixMovesLeft() {
    ReviewInput input;
    input.start = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    input.rules = {.same = true, .plus = true};
    const std::vector<MoveChoice> moves = {{1, 22}, {6, 11}, {7, 33}, {2, 13}, {3, 31},
                                           {8, 12}, {4, 23}, {9, 21}, {5, 32}};
    for (std::size_t i = 0; i < 3; ++i)
        PlayCard(input.start, moves[i].slot, moves[i].square, input.rules);
    // The input keeps moves 4 to 9, so a full review reports progress up to 6 of 6.
    input.moves.assign(moves.begin() + 3, moves.end());
    return input;
}

TEST(ReviewRun, ReportsProgressAndTheReviewOnTheOwnersThread) {
    Owner owner;
    ReviewRun run(owner.Post());
    std::vector<std::pair<int, int>> steps;
    std::optional<GameReview> result;
    run.Start(
        SixMovesLeft(), [&](int done, int total) { steps.emplace_back(done, total); },
        [&](const GameReview& review) { result = review; }, 1);
    EXPECT_TRUE(run.Running());
    owner.RunUntil([&] { return result.has_value(); });

    EXPECT_FALSE(run.Running());
    std::atomic<bool> never{false};
    // A direct review with a never-set stop flag and one thread must give the same per-move
    // results as the posted one.
    EXPECT_EQ(result->moves, ReviewGame(SixMovesLeft(), never, {}, 1).moves);
    EXPECT_FALSE(result->cancelled);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps.back(), std::make_pair(6, 6));
}

// A new start drops everything the earlier one would still report.
TEST(ReviewRun, ARestartReportsOnlyTheLatestReview) {
    Owner owner;
    ReviewRun run(owner.Post());
    int finishedFirst = 0, finishedSecond = 0;
    ReviewInput shorter = SixMovesLeft();
    // Keeps only the first two moves, so the second review can be told apart from the first by its
    // size.
    shorter.moves.resize(2);
    run.Start(SixMovesLeft(), {}, [&](const GameReview&) { ++finishedFirst; });
    std::optional<GameReview> second;
    run.Start(shorter, {}, [&](const GameReview& review) {
        ++finishedSecond;
        second = review;
    });
    owner.RunUntil([&] { return second.has_value(); });
    EXPECT_EQ(finishedFirst, 0);
    EXPECT_EQ(finishedSecond, 1);
    EXPECT_EQ(second->moves.size(), 2u);
}

TEST(ReviewRun, CancelStillReportsWhatWasFinished) {
    Owner owner;
    ReviewRun run(owner.Post());
    std::optional<GameReview> result;
    run.Start(SixMovesLeft(), {}, [&](const GameReview& review) { result = review; });
    run.Cancel();
    owner.RunUntil([&] { return result.has_value(); });
    EXPECT_LE(result->moves.size(), 6u);
    // The cancel may arrive after all six moves are reviewed; cancelled must be set exactly when
    // fewer than six came back.
    EXPECT_EQ(result->cancelled, result->moves.size() < 6u);
}

} // namespace
} // namespace kav
