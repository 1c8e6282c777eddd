#include "search/engine.h"

#include "core/search/generated_positions.h"
#include "search/advice.h"
#include "search/reference.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace kav {
namespace {

using test::GeneratedPosition;

struct ReferenceResult {
    CardStats stats{};
    MoveTally tally{};
};

ReferenceResult RunReference(const SearchInput& in) {
    ReferenceSearch state;
    ReferenceResult r;
    FindMove(in.board, in.scores, in.playerHand, in.opponentHand, in.side, r.tally, 0, in.rules,
             state);
    r.stats = state.cardStats;
    return r;
}

std::string Describe(const CardStats& stats, const MoveTally& tally) {
    std::string s;
    for (const MoveTally& t : stats)
        s += std::to_string(t.move) + ":" + std::to_string(t.losses) + "/" +
             std::to_string(t.draws) + "/" + std::to_string(t.wins) + " ";
    return s + "tally " + std::to_string(tally.move) + ":" + std::to_string(tally.losses) + "/" +
           std::to_string(tally.draws) + "/" + std::to_string(tally.wins);
}

// The engine must give every row, the final tally and the choice exactly as the reference,
// whatever the threads do. The reference is slow, so hands are cut short where a position
// would take it long.
TEST(Engine, EqualsTheReferenceOnGeneratedPositions) {
    test::Rng rng(20240611);
    std::atomic<bool> cancel{false};
    int withGames = 0;
    for (int attempt = 0; attempt < 7 * 45; ++attempt) {
        const int free = 1 + attempt % 7;
        const GeneratedPosition p = test::Generate(rng, free, 30000);
        const SearchInput in = MakeSearchInput(p.game, p.side, p.rules);
        const ReferenceResult want = RunReference(in);
        const SearchOutcome got = Search(in, cancel, nullptr, 1 + attempt % 3);
        SCOPED_TRACE("attempt " + std::to_string(attempt) + ", reference " +
                     Describe(want.stats, want.tally));
        ASSERT_EQ(got.cardStats, want.stats) << Describe(got.cardStats, got.tally);
        ASSERT_EQ(got.tally, want.tally);
        ASSERT_FALSE(got.cancelled);
        ASSERT_EQ(ChooseMove(p.game, p.side, got.cardStats),
                  ChooseMove(p.game, p.side, want.stats));
        withGames += got.games > 0;
    }
    EXPECT_GT(withGames, 150); // most positions count games; the rest end early
}

// Full searches of hand-made positions with repeated faces, where the memo and two threads
// are busy, unlike in the small positions above. Cards of one side that differ only in their
// element must not be searched as one card.
struct HandMadeCase {
    const char* name;
    std::array<std::string_view, 10> faces;
    std::array<std::string_view, 10> elements; // of the hand cards, slots 1..10
    std::array<std::string_view, 9> squares;   // square elements, Cells[1][1], [1][2], ...
    std::vector<std::pair<int, int>> moves;    // (slot, square), played first
    RuleOptions rules;
    bool sameWall = false;
    int side = kPlayer;
    std::pair<int, int> differingRows = {-1, -1}; // rows the reference must tell apart
};

TEST(Engine, EqualsTheReferenceOnHandMadePositions) {
    const std::vector<HandMadeCase> cases = {
        {"six free squares, repeated cards, all rules",
         {"5A19", "7338", "5A19", "9152", "4786", "A315", "6279", "A315", "8A23", "1657"},
         {"F", "", "F", "", "", "", "", "", "", ""},
         {"", "", "", "", "F", "", "", "", ""},
         {{2, 11}, {9, 33}, {4, 12}},
         {true, true, true},
         true},
        // Under the basic rules and Elemental alone, positions three cards from the end
        // share entries by what lies around the free squares.
        {"six free squares, basic rules",
         {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"},
         {"", "", "", "", "", "", "", "", "", ""},
         {"", "", "", "", "", "", "", "", ""},
         {{2, 11}, {9, 33}, {4, 12}},
         {false, false, false}},
        // Plus reaches past a square's neighbours through sums as Same does through ranks:
        // no sharing by what lies around the free squares.
        {"six free squares, Plus alone",
         {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"},
         {"", "", "", "", "", "", "", "", "", ""},
         {"", "", "", "", "", "", "", "", ""},
         {{2, 11}, {9, 33}, {4, 12}},
         {false, false, true}},
        {"six free squares, Plus with Elemental and the wall",
         {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"},
         {"F", "", "", "W", "", "", "F", "", "", ""},
         {"", "F", "", "", "W", "", "", "", "F"},
         {{1, 22}, {7, 11}, {5, 31}},
         {true, false, true},
         true},
        {"six free squares, repeated cards, Elemental",
         {"5A19", "7338", "5A19", "9152", "4786", "A315", "6279", "A315", "8A23", "1657"},
         {"F", "W", "F", "", "E", "", "W", "", "F", ""},
         {"F", "", "W", "", "F", "", "E", "", "W"},
         {{1, 22}, {7, 11}, {5, 31}},
         {true, false, false}},
        {"player cards alike but for their element, under Elemental",
         {"4444", "4444", "4444", "4444", "4444", "4444", "4444", "1111", "1111", "1111"},
         {"", "", "", "", "", "F", "I", "", "", ""},
         {"F", "I", "F", "I", "F", "I", "F", "I", "F"},
         {{1, 11}, {8, 12}, {2, 13}},
         {true, false, false},
         false,
         kPlayer,
         {0, 1}},
        {"opponent cards alike but for their element, under Elemental with Same",
         {"6666", "6666", "2222", "2222", "2222", "6666", "6666", "6666", "6666", "6666"},
         {"W", "w", "", "", "", "", "", "", "", ""},
         {"W", "w", "W", "w", "", "w", "W", "w", "W"},
         {{6, 22}, {3, 11}, {7, 33}},
         {true, true, false},
         false,
         kOpponent,
         {0, 1}},
    };
    for (const HandMadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = test::Dealt(c.faces);
        for (int slot = 1; slot <= 10; ++slot)
            g.Slot(slot).element = c.elements[slot - 1];
        for (int i = 0; i < 9; ++i)
            g.board.cells[1 + i / 3][1 + i % 3].fieldElement = c.squares[i];
        SetSameWall(g.board, c.sameWall);
        for (const auto& [slot, square] : c.moves)
            ASSERT_TRUE(PlayCard(g, slot, square, c.rules).played());
        const SearchInput in = MakeSearchInput(g, c.side, c.rules);
        std::atomic<bool> cancel{false};
        const SearchOutcome got = Search(in, cancel, nullptr, 2);
        const ReferenceResult want = RunReference(in);
        if (c.differingRows.first >= 0) { // else the row would not catch a merge of the two
            ASSERT_NE(want.stats[c.differingRows.first], want.stats[c.differingRows.second]);
        }
        EXPECT_EQ(got.cardStats, want.stats) << Describe(got.cardStats, got.tally);
        EXPECT_EQ(got.tally, want.tally);
        EXPECT_EQ(got.games, test::GamesUnder(g, c.side));
        EXPECT_GT(got.tableBytes, 0u);
        EXPECT_TRUE(got.searched);
    }
}

TEST(Engine, NothingToTryLeavesEveryRowEmpty) {
    const Game g = test::OpponentPlayedOut();
    ASSERT_EQ(g.board.moveCount, 5);
    std::atomic<bool> cancel{false};
    const SearchOutcome out = Search(MakeSearchInput(g, kOpponent, {}), cancel);
    EXPECT_EQ(out.cardStats, CardStats{});
    EXPECT_EQ(out.tally, MoveTally{});
    EXPECT_FALSE(out.searched);
    EXPECT_FALSE(out.cancelled);
}

// A search long enough to be interrupted, polled from another thread meanwhile.
TEST(Engine, CancelStopsTheSearchAndProgressIsReadableMeanwhile) {
    Game g = test::Dealt(
        {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948", "8A23", "1657"});
    SetSameWall(g.board, true);
    const SearchInput in = MakeSearchInput(g, kOpponent, {true, true, true});
    std::atomic<bool> cancel{false};
    SearchProgress progress;
    SearchOutcome out;
    std::thread search([&] { out = Search(in, cancel, &progress, 2); });
    Board seen;
    CardStats rows;
    bool moved = false;
    std::uint64_t counted = 0;
    bool rising = true;
    for (int i = 0; i < 4000 && !(moved && counted > 0); ++i) {
        progress.Read(seen, rows);
        moved = seen.moveCount > 0; // the search has published a position of its own
        const std::uint64_t now = progress.GamesCounted();
        rising = rising && now >= counted;
        counted = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto raised = std::chrono::steady_clock::now();
    cancel = true;
    search.join();
    // A generous bound: the flag is read at every position, and the whole search would take
    // half a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - raised, std::chrono::seconds(2));
    EXPECT_TRUE(moved);
    EXPECT_TRUE(rising);
    // The total is known from the start; the count moves in steps far below one first move.
    EXPECT_EQ(progress.GamesTotal(), 5'225'472'000u);
    EXPECT_GT(counted, 0u);
    EXPECT_LT(progress.GamesCounted(), 116'121'600u);
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(out.searched);
    progress.Read(seen, rows);
    EXPECT_EQ(rows, out.cardStats); // the rows completed before the cancel, no more
    EXPECT_EQ(out.tally, MoveTally{});
}

TEST(Engine, ProgressEndsWithTheRowsOfTheSearch) {
    test::Rng rng(7);
    const GeneratedPosition p = test::Generate(rng, 6, 1u << 20);
    std::atomic<bool> cancel{false};
    SearchProgress progress;
    const SearchInput in = MakeSearchInput(p.game, kPlayer, p.rules);
    const SearchOutcome out = Search(in, cancel, &progress, 2);
    Board board;
    CardStats rows;
    progress.Read(board, rows);
    EXPECT_EQ(rows, out.cardStats);
    EXPECT_EQ(progress.GamesCounted(), out.games);
    EXPECT_EQ(progress.GamesTotal(), out.games);
    EXPECT_EQ(out.games, test::GamesUnder(p.game, kPlayer));
}

// Alike cards are counted once and weighed; the count shown must still reach the total, for
// searches large and small, whichever depth shows the steps.
TEST(Engine, ProgressCountsEveryGameWithAlikeCards) {
    for (int played : {0, 3, 6}) {
        Game g = test::Dealt(
            {"5A19", "5A19", "2A64", "5A19", "4786", "A315", "A315", "3948", "A315", "1657"});
        SetSameWall(g.board, true);
        const RuleOptions rules{true, true, true};
        const int slots[6] = {2, 7, 5, 9, 1, 10};
        const int squares[6] = {22, 11, 33, 13, 31, 12};
        for (int i = 0; i < played; ++i)
            ASSERT_TRUE(PlayCard(g, slots[i], squares[i], rules).played());
        if (played == 0) // keep the search short: two cards each set aside
            for (int slot : {3, 4, 6, 8})
                g.Slot(slot).laid = 1;
        const int side = played % 2 == 0 ? kOpponent : kPlayer;
        std::atomic<bool> cancel{false};
        SearchProgress progress;
        const SearchOutcome out = Search(MakeSearchInput(g, side, rules), cancel, &progress, 2);
        SCOPED_TRACE("cards played " + std::to_string(played));
        EXPECT_EQ(progress.GamesTotal(), test::GamesUnder(g, side));
        EXPECT_EQ(progress.GamesCounted(), progress.GamesTotal());
        EXPECT_EQ(out.games, progress.GamesTotal());
    }
}

} // namespace
} // namespace kav
