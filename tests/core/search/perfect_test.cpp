#include "search/perfect.h"

#include "core/search/generated_positions.h"
#include "search/advice.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <thread>

namespace kav {
namespace {

using test::GeneratedPosition;

// Plain minimax on the game's own records, no pruning and no table: every continuation is
// played out, each side taking the highest final margin of its own among the lines that
// finish. Cards are laid as the outcome search lays them.
class PlainMinimax {
  public:
    explicit PlainMinimax(const RuleOptions& rules) : rules_(rules) {}

    // The margin of every first move of `side`, in visiting order.
    std::vector<PerfectMove> FirstMoves(const Game& g, int side) const {
        std::vector<PerfectMove> moves;
        ForEachMove(g.board, g.scores, g.playerHand, g.opponentHand, side,
                    [&](int slot, int square, std::optional<int> margin) {
                        moves.push_back({slot, square, margin});
                    });
        return moves;
    }

  private:
    // Calls `visit(slot, square, margin)` for every move of `side`, the margin from `side`.
    template <class Visit>
    void ForEachMove(const Board& pos, const Scores& scores, Hand player, Hand opponent, int side,
                     Visit&& visit) const {
        Hand& hand = side == kPlayer ? player : opponent;
        for (int k = 0; k < 5; ++k) {
            if (hand[k].laid)
                continue;
            for (int x = 1; x <= 3; ++x)
                for (int y = 1; y <= 3; ++y) {
                    if (pos.cells[x][y].card.laid)
                        continue;
                    Board board = pos;
                    Scores s = scores;
                    Cell& cell = board.cells[x][y];
                    cell.card = hand[k];
                    cell.card.laid = 1;
                    if (!cell.fieldElement.empty())
                        cell.card.elementBonus =
                            ElementalBonus(cell.fieldElement, cell.card.element);
                    ++board.moveCount;
                    MakeMove(board, x, y, s, false, rules_);
                    hand[k].laid = 1;
                    std::optional<int> margin;
                    if (board.moveCount == 9) {
                        margin = int(s[side]) - int(s[1 - side]);
                    } else if (board.moveCount < 9) {
                        if (const auto v = Value(board, s, player, opponent, 1 - side))
                            margin = -*v;
                    }
                    hand[k].laid = 0;
                    visit(side == kPlayer ? k + 6 : k + 1, SquareCode(x, y), margin);
                }
        }
    }

    std::optional<int> Value(const Board& pos, const Scores& scores, const Hand& player,
                             const Hand& opponent, int side) const {
        std::optional<int> best;
        ForEachMove(pos, scores, player, opponent, side, [&](int, int, std::optional<int> margin) {
            if (margin && (!best || *margin > *best))
                best = margin;
        });
        return best;
    }

    RuleOptions rules_;
};

// The first move with the highest margin, the earliest on equal margins.
std::optional<PerfectMove> ExpectedBest(const std::vector<PerfectMove>& moves) {
    std::optional<PerfectMove> best;
    for (const PerfectMove& m : moves)
        if (m.margin && (!best || *m.margin > *best->margin))
            best = m;
    return best;
}

std::string Describe(const std::vector<PerfectMove>& moves) {
    std::string s;
    for (const PerfectMove& m : moves)
        s += std::to_string(m.slot) + "@" + std::to_string(m.square) + ":" +
             (m.margin ? std::to_string(*m.margin) : "-") + " ";
    return s;
}

// Margins and best move equal plain minimax on positions of every size the generator makes:
// all rule sets, repeated cards, uneven hands and lines that end without a value.
TEST(Perfect, EqualsPlainMinimaxOnGeneratedPositions) {
    test::Rng rng(20261216);
    std::atomic<bool> cancel{false};
    int withMargins = 0, withoutMargins = 0, tiedBest = 0;
    for (int attempt = 0; attempt < 7 * 50; ++attempt) {
        const int free = 1 + attempt % 7;
        const GeneratedPosition p = test::Generate(rng, free, 30000);
        if (!CanSearch(p.game, p.side))
            continue;
        const std::vector<PerfectMove> want = PlainMinimax(p.rules).FirstMoves(p.game, p.side);
        const PerfectOutcome got = SearchPerfect(MakeSearchInput(p.game, p.side, p.rules), cancel,
                                                 nullptr, 1 + attempt % 3);
        SCOPED_TRACE("attempt " + std::to_string(attempt) + ", minimax " + Describe(want));
        ASSERT_EQ(got.moves, want) << Describe(got.moves);
        ASSERT_EQ(got.best, ExpectedBest(want));
        ASSERT_TRUE(got.searched);
        ASSERT_FALSE(got.cancelled);
        const auto best = ExpectedBest(want);
        withMargins += best.has_value();
        withoutMargins += !best.has_value();
        tiedBest += best && std::count_if(want.begin(), want.end(), [&](const PerfectMove& m) {
                                return m.margin == best->margin;
                            }) > 1;
    }
    // The generator must have reached each kind of position.
    EXPECT_GT(withMargins, 150);
    EXPECT_GT(withoutMargins, 5);
    EXPECT_GT(tiedBest, 20);
}

// Six free squares with full hands, all rules and elements: deep enough for the table of
// bounds to carry most of the search, on both threads.
TEST(Perfect, EqualsPlainMinimaxWithSixFreeSquares) {
    Game g = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    g.board.cells[1][1].fieldElement = "F";
    g.board.cells[2][2].fieldElement = "W";
    g.Slot(1).element = "F";
    g.Slot(8).element = "W";
    SetSameWall(g.board, true);
    const RuleOptions rules{true, true, true};
    ASSERT_TRUE(PlayCard(g, 3, 21, rules).played());
    ASSERT_TRUE(PlayCard(g, 7, 33, rules).played());
    ASSERT_TRUE(PlayCard(g, 1, 11, rules).played());
    std::atomic<bool> cancel{false};
    const PerfectOutcome got =
        SearchPerfect(MakeSearchInput(g, kPlayer, rules), cancel, nullptr, 2);
    const std::vector<PerfectMove> want = PlainMinimax(rules).FirstMoves(g, kPlayer);
    EXPECT_EQ(got.moves, want) << Describe(got.moves) << "\nminimax " << Describe(want);
    EXPECT_EQ(got.best, ExpectedBest(want));
    EXPECT_GT(got.tableBytes, 0u);
}

// When the other side has no card left after the first move, no line finishes: every move is
// listed without a margin and there is no best move.
TEST(Perfect, LinesThatNeverFinishHaveNoMargin) {
    Game g = test::Dealt(
        {"1111", "1111", "1111", "1111", "1111", "9999", "9999", "9999", "9999", "9999"});
    for (int slot = 6; slot <= 10; ++slot)
        ASSERT_TRUE(
            PlayCard(g, slot, SquareCode(1 + (slot - 6) / 3, 1 + (slot - 6) % 3), {}).played());
    ASSERT_TRUE(PlayCard(g, 1, 32, {}).played());
    std::atomic<bool> cancel{false};
    const PerfectOutcome out = SearchPerfect(MakeSearchInput(g, kOpponent, {}), cancel);
    ASSERT_EQ(out.moves.size(), 4u * 3u); // four cards, three free squares
    for (const PerfectMove& m : out.moves)
        EXPECT_FALSE(m.margin) << m.slot << "@" << m.square;
    EXPECT_EQ(out.moves.front(), (PerfectMove{2, 23, {}}));
    EXPECT_FALSE(out.best);
    EXPECT_TRUE(out.searched);
}

TEST(Perfect, NothingToTryMeansNoMoves) {
    const Game g = test::OpponentPlayedOut();
    ASSERT_EQ(g.board.moveCount, 5);
    std::atomic<bool> cancel{false};
    const PerfectOutcome out = SearchPerfect(MakeSearchInput(g, kOpponent, {}), cancel);
    EXPECT_TRUE(out.moves.empty());
    EXPECT_FALSE(out.best);
    EXPECT_FALSE(out.searched);
    EXPECT_FALSE(out.cancelled);
}

// Cancelled before its end, the search says so, names no best move, and every margin it
// does show is the one a full search gives.
TEST(Perfect, CancelStopsTheSearchAndKeepsWhatIsFinished) {
    Game g = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    SetSameWall(g.board, true);
    ASSERT_TRUE(PlayCard(g, 1, 22, {true, true, true}).played());
    const SearchInput in = MakeSearchInput(g, kPlayer, {true, true, true});
    std::atomic<bool> cancel{true};
    PerfectProgress progress;
    const PerfectOutcome stopped = SearchPerfect(in, cancel, &progress, 2);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.searched);
    EXPECT_FALSE(stopped.best);
    EXPECT_EQ(stopped.moves.size(), 40u);

    std::atomic<bool> raised{false};
    PerfectOutcome midway;
    std::thread search([&] { midway = SearchPerfect(in, raised, &progress, 2); });
    while (progress.Finished().size() < 3)
        std::this_thread::yield();
    raised = true;
    search.join();

    cancel = false;
    const PerfectOutcome full = SearchPerfect(in, cancel, &progress, 2);
    ASSERT_TRUE(full.searched);
    EXPECT_EQ(progress.Finished(), full.moves);
    for (std::size_t i = 0; i < midway.moves.size(); ++i) {
        if (midway.moves[i].margin) {
            EXPECT_EQ(midway.moves[i], full.moves[i]);
        }
    }
}

// One searcher taken from position to position (different hands, rules and sizes, one thread
// or two) gives what a fresh search of each gives, and the line it reads off its own table is
// BestLine's, for the best move (asked with the search) and for any other first move.
TEST(PerfectSearcher, ManyPositionsInARowAsEachAlone) {
    test::Rng rng(20261217);
    std::atomic<bool> cancel{false};
    PerfectSearcher searcher;
    int lines = 0;
    for (int attempt = 0; attempt < 36; ++attempt) {
        const GeneratedPosition p = test::Generate(rng, 2 + attempt % 6, ~0ull);
        if (!CanSearch(p.game, p.side))
            continue;
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const SearchInput in = MakeSearchInput(p.game, p.side, p.rules);
        const PerfectOutcome alone = SearchPerfect(in, cancel, nullptr, 1);
        const PerfectOutcome got = searcher.Search(in, cancel, {nullptr, 1 + attempt % 2, true});
        ASSERT_EQ(got.moves, alone.moves)
            << Describe(got.moves) << "\nalone " << Describe(alone.moves);
        ASSERT_EQ(got.best, alone.best);
        ASSERT_EQ(got.searched, alone.searched);
        if (!alone.best || !alone.best->margin) {
            EXPECT_FALSE(got.line);
            continue;
        }
        ++lines;
        const MoveChoice best{alone.best->slot, alone.best->square};
        EXPECT_EQ(got.line, BestLine(p.game, p.side, p.rules, best, cancel));
        const MoveChoice other{alone.moves.back().slot, alone.moves.back().square};
        EXPECT_EQ(searcher.LineAfter(other, cancel),
                  BestLine(p.game, p.side, p.rules, other, cancel));
        EXPECT_EQ(searcher.Line(in, other, cancel),
                  BestLine(p.game, p.side, p.rules, other, cancel));
    }
    EXPECT_GT(lines, 15);
}

// The positions of one game searched in a row from its start share one table, and each gives
// what a search of that position alone gives; a move that cannot be played there (a taken
// square, a card already laid, a card of the side not to move) gives nothing to search.
TEST(PerfectSearcher, PositionsOfOneGameInARow) {
    Game g = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    g.board.cells[1][1].fieldElement = "F";
    g.Slot(1).element = "F";
    SetSameWall(g.board, true);
    const RuleOptions rules{true, true, true};
    ASSERT_TRUE(PlayCard(g, 3, 21, rules).played());
    ASSERT_TRUE(PlayCard(g, 7, 33, rules).played());
    const SearchInput start = MakeSearchInput(g, kOpponent, rules);
    const std::vector<MoveChoice> moves = {{1, 11}, {6, 22}, {2, 13}, {8, 31}, {4, 12}};
    std::atomic<bool> cancel{false};
    PerfectSearcher searcher;
    int side = kOpponent;
    for (std::size_t k = 0; k <= moves.size(); ++k) {
        SCOPED_TRACE("after " + std::to_string(k) + " moves");
        const std::vector<MoveChoice> played(moves.begin(), moves.begin() + k);
        const PerfectOutcome got = searcher.SearchAfter(start, played, cancel, {nullptr, 2, true});
        const PerfectOutcome alone = SearchPerfect(MakeSearchInput(g, side, rules), cancel);
        ASSERT_TRUE(got.searched);
        EXPECT_EQ(got.moves, alone.moves)
            << Describe(got.moves) << "\nalone " << Describe(alone.moves);
        EXPECT_EQ(got.best, alone.best);
        ASSERT_TRUE(alone.best);
        EXPECT_EQ(got.line,
                  BestLine(g, side, rules, {alone.best->slot, alone.best->square}, cancel));
        if (k < moves.size()) {
            ASSERT_TRUE(PlayCard(g, moves[k].slot, moves[k].square, rules).played());
        }
        side = 1 - side;
    }
    for (const std::vector<MoveChoice>& bad :
         std::vector<std::vector<MoveChoice>>{{{1, 21}},
                                              {{1, 11}, {6, 11}},
                                              {{1, 11}, {6, 22}, {1, 13}},
                                              {{6, 11}},
                                              {{0, 11}},
                                              {{1, 41}}}) {
        const PerfectOutcome out = searcher.SearchAfter(start, bad, cancel);
        EXPECT_TRUE(out.moves.empty()) << bad.back().slot << "@" << bad.back().square;
        EXPECT_FALSE(out.searched);
    }
}

} // namespace
} // namespace kav
