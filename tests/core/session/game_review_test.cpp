#include "session/game_review.h"

#include "rules/play.h"
#include "search/perfect.h"
#include "session/game_session.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kav {
namespace {

constexpr RuleOptions kSamePlus{.same = true, .plus = true};

Game Start() {
    Game g = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    SetSameWall(g.board, true);
    return g;
}

// Nine moves in which the player once moves twice running and the opponent once: each
// position is searched for the side whose card was played, not for a side taken in turn.
const std::vector<MoveChoice> kNineMoves = {{1, 22}, {6, 11}, {7, 33}, {2, 13}, {3, 31},
                                            {8, 12}, {4, 23}, {9, 21}, {5, 32}};

// The game after the first `n` of those moves.
Game After(std::size_t n) {
    Game g = Start();
    for (std::size_t i = 0; i < n; ++i)
        PlayCard(g, kNineMoves[i].slot, kNineMoves[i].square, kSamePlus);
    return g;
}

const std::vector<MoveChoice> kLastSix(kNineMoves.begin() + 3, kNineMoves.end());

// The review against best play run by hand on the position before each move.
TEST(GameReview, EveryMoveHeldAgainstBestPlayOfThePositionBeforeIt) {
    const ReviewInput input{Start(), kSamePlus, kNineMoves};
    const std::atomic<bool> cancel{false};
    std::vector<std::pair<int, int>> progress;
    const GameReview review = ReviewGame(
        input, cancel, [&](int done, int total) { progress.emplace_back(done, total); }, 2);

    ASSERT_FALSE(review.cancelled);
    ASSERT_FALSE(review.badMove);
    ASSERT_EQ(review.moves.size(), kNineMoves.size());
    Game game = input.start;
    int mistakes = 0;
    for (std::size_t i = 0; i < kNineMoves.size(); ++i) {
        const MoveChoice& m = kNineMoves[i];
        const int side = SlotOwner(m.slot);
        const PerfectOutcome best =
            SearchPerfect(MakeSearchInput(game, side, kSamePlus), cancel, nullptr, 1);
        const auto it = std::find_if(best.moves.begin(), best.moves.end(), [&](const auto& p) {
            return p.slot == m.slot && p.square == m.square;
        });
        ASSERT_NE(it, best.moves.end());
        ASSERT_TRUE(it->margin && best.best); // every line of this game finishes
        const ReviewedMove& row = review.moves[i];
        SCOPED_TRACE("move " + std::to_string(i + 1));
        EXPECT_EQ(row.move, static_cast<int>(i) + 1);
        EXPECT_EQ(row.side, side);
        EXPECT_EQ(row.slot, m.slot);
        EXPECT_EQ(row.square, m.square);
        EXPECT_EQ(row.margin, it->margin);
        EXPECT_EQ(row.best, best.best->margin);
        EXPECT_EQ(row.loss, *best.best->margin - *it->margin);
        EXPECT_GE(*row.loss, 0);
        mistakes += row.Mistake();
        EXPECT_EQ(progress[i], std::make_pair(static_cast<int>(i) + 1, 9));
        ASSERT_TRUE(PlayCard(game, m.slot, m.square, kSamePlus).played());
    }
    EXPECT_GT(mistakes, 0) << "the game should hold a mistake to be worth reviewing";
    // The last card has one square left: nothing to choose, nothing lost.
    EXPECT_EQ(review.moves.back().loss, 0);
}

// A side that runs out of cards before the field is full under alternating turns: no line
// finishes, so no margin, no best and no loss.
TEST(GameReview, NoLineFinishingLeavesTheRowEmpty) {
    const std::atomic<bool> cancel{false};
    Game start = Start();
    PlayCard(start, 1, 11, {});
    PlayCard(start, 6, 12, {});
    const GameReview review = ReviewGame({start, {}, {{2, 13}, {3, 21}, {4, 22}}}, cancel);
    ASSERT_EQ(review.moves.size(), 3u);
    EXPECT_TRUE(review.moves[0].loss.has_value()); // 7 squares, the opponent to lay 4 of them
    const ReviewedMove& last = review.moves[2];    // 5 squares, 2 opponent cards to lay 3
    EXPECT_FALSE(last.margin || last.best || last.loss);
    EXPECT_FALSE(last.Mistake());
    EXPECT_FALSE(last.ResultChanged());
}

TEST(GameReview, FlagsFollowMarginAndBest) {
    struct {
        std::optional<int> margin, best;
        bool mistake, resultChanged;
    } const cases[] = {
        {2, 2, false, false},  {0, 2, true, true},    {-2, 2, true, true},  {-2, 0, true, true},
        {-4, -2, true, false}, {6, 8, true, false},   {1, 1, false, false}, {0, 1, false, true},
        {{}, 2, false, false}, {2, {}, false, false},
    };
    for (const auto& c : cases) {
        ReviewedMove m;
        m.margin = c.margin;
        m.best = c.best;
        if (c.margin && c.best)
            m.loss = *c.best - *c.margin;
        EXPECT_EQ(m.Mistake(), c.mistake) << c.margin.value_or(99) << " " << c.best.value_or(99);
        EXPECT_EQ(m.ResultChanged(), c.resultChanged)
            << c.margin.value_or(99) << " " << c.best.value_or(99);
    }
}

// Stopping: before the start nothing is reviewed; during it, the moves finished are kept.
TEST(GameReview, CancelKeepsTheMovesFinished) {
    const ReviewInput input{After(3), kSamePlus, kLastSix};
    const std::atomic<bool> stopped{true};
    const GameReview none = ReviewGame(input, stopped);
    EXPECT_TRUE(none.cancelled);
    EXPECT_TRUE(none.moves.empty());

    std::atomic<bool> cancel{false};
    const GameReview some = ReviewGame(input, cancel, [&](int done, int) { cancel = done == 4; });
    EXPECT_TRUE(some.cancelled);
    ASSERT_EQ(some.moves.size(), 4u);
    EXPECT_EQ(some.moves.back().move, 4);
    EXPECT_EQ(some.moves.back().slot, kLastSix[3].slot);
}

// A move that cannot be played ends the review there.
TEST(GameReview, StopsAtAMoveThatCannotBePlayed) {
    const std::atomic<bool> cancel{false};
    const GameReview review = ReviewGame(
        {After(3), kSamePlus, {kLastSix[0], {kLastSix[1].slot, kLastSix[0].square}}}, cancel);
    EXPECT_EQ(review.badMove, 1u);
    EXPECT_EQ(review.moves.size(), 1u);
    EXPECT_FALSE(review.cancelled);
}

// The session's saved game gives the game as it started, its rules and the moves played so
// far (not those taken back).
TEST(GameReview, InputOfASavedGameIsTheSessionsGameFromItsStart) {
    GameSession s;
    const Game dealt = Start();
    for (int slot = 1; slot <= 10; ++slot) {
        const Card& c = dealt.Slot(slot);
        ASSERT_TRUE(s.SetHandCard(
            slot, {c.name.str(), c.left.str(), c.up.str(), c.right.str(), c.down.str(), ""}));
    }
    ASSERT_TRUE(s.SetSquareElement(33, "F"));
    s.SetRules(kSamePlus);
    s.SetSameWall(true);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(s.PlayCard(kNineMoves[i].slot, kNineMoves[i].square).played());
    ASSERT_TRUE(s.TakeBack());

    const ReviewInput input = ReviewInputOf(s.Save());
    EXPECT_EQ(input.rules, kSamePlus);
    EXPECT_EQ(input.moves, std::vector<MoveChoice>(kNineMoves.begin(), kNineMoves.begin() + 3));
    Game game = input.start;
    EXPECT_EQ(game.board.moveCount, 0);
    EXPECT_EQ(game.board.cells[3][3].fieldElement, ElementCodeText("F"));
    EXPECT_TRUE(game.board.cells[0][2].card.laid); // the wall, for Same Wall
    for (const MoveChoice& m : input.moves)
        ASSERT_TRUE(PlayCard(game, m.slot, m.square, input.rules).played());
    EXPECT_EQ(game.board, s.Records().board);
    EXPECT_EQ(game.scores, s.Records().scores);
}

} // namespace
} // namespace kav
