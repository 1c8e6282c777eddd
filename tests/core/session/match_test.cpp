/*
 * Exercises dealing and playing a match between two move levels. DealMatch turns a catalogue and a
 * MatchSetup into saved starting positions, PlayMatch plays each deal twice with the levels
 * changing seats, and SummaryOf counts results from the first level's side. The fixture writes a
 * card catalogue into a temporary folder before each test and removes it afterwards, so Cards() is
 * only usable between SetUp and TearDown. The tests check that a seed fixes every deal and game
 * whatever the thread count, that best-against-best play picks only top-margin moves and survives
 * a text round trip, and how stopping and an unusable catalogue are handled.
 */
#include "session/match.h"

#include "catalogue/catalogue.h"
#include "rules/play.h"
#include "search/perfect.h"
#include "session/game_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kav {
namespace {

// A catalogue of twelve cards of mixed strength, in a folder of its own that goes with it.
class MatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test binaries running at the same time from
        // sharing one catalogue file.
        dir_ = std::filesystem::temp_directory_path() /
               ("kavessa-match-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // Each four-character string gives a card's Left, Up, Right and Down ranks in that order,
        // as the loop below reads them.
        const char* cards[] = {"5A19", "7338", "2A64", "9152", "4786", "A315",
                               "6279", "3948", "8A23", "1657", "2222", "9A9A"};
        std::ofstream file(dir_ / "Cards.ini");
        int n = 0;
        for (const char* c : cards) {
            ++n;
            // Sections are numbered from 1 and Element is n % 9, so card 9 gets element 0 and
            // cards 10 to 12 get 1 to 3 again.
            file << "[Card " << n << "]\nLeft=" << c[0] << "\nUp=" << c[1] << "\nRight=" << c[2]
                 << "\nDown=" << c[3] << "\nElement=" << n % 9 << "\n";
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Reads Cards.ini afresh on each call, so a test that rewrites the file sees its own content.
    Catalogue Cards() const { return Catalogue(dir_ / "Cards.ini"); }

    std::filesystem::path dir_;
};

// A stop flag that is never set, passed wherever dealing, play or search take a cancel signal.
const std::atomic<bool> kGoOn{false};

TEST_F(MatchTest, ASeedRepeatsTheMatchWhateverTheThreads) {
    MatchSetup setup;
    setup.a = MoveLevel::Within4;
    setup.b = MoveLevel::Within2;
    setup.deals = 2;
    setup.seed = 77;
    setup.rules.elemental = true;
    const std::vector<SavedGame> deals = DealMatch(Cards(), setup);
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_EQ(DealMatch(Cards(), setup), deals);
    // The last argument is the thread count; play with one thread and with two must give the same
    // games, margins and summary.
    const MatchResult one = PlayMatch(deals, setup, kGoOn, {}, 1);
    const MatchResult two = PlayMatch(deals, setup, kGoOn, {}, 2);
    // Two deals, each played once in both seat arrangements, make four games.
    ASSERT_EQ(one.games.size(), 4u);
    for (std::size_t i = 0; i < one.games.size(); ++i) {
        EXPECT_TRUE(one.games[i].finished);
        EXPECT_EQ(one.games[i].game, two.games[i].game) << "game " << i;
        EXPECT_EQ(one.games[i].margin, two.games[i].margin) << "game " << i;
    }
    EXPECT_EQ(one.summary.won, two.summary.won);
    EXPECT_EQ(one.summary.lost, two.summary.lost);
    EXPECT_EQ(one.summary.mean, two.summary.mean);

    // Another seed deals other cards.
    MatchSetup other = setup;
    other.seed = 78;
    EXPECT_NE(DealMatch(Cards(), other)[0].hands, deals[0].hands);
}

// Both games of a deal start from the same position, the levels in each other's seats; every
// move of best against best is one of the highest margin there, and each game reads back as a
// saved game that replays to its margin.
TEST_F(MatchTest, BestAgainstBestPlaysOnlyMovesOfTheHighestMargin) {
    MatchSetup setup;
    setup.a = MoveLevel::Best;
    setup.b = MoveLevel::Best;
    setup.deals = 2;
    setup.seed = 5;
    setup.rules.same = true;
    setup.rules.plus = true;
    const std::vector<SavedGame> deals = DealMatch(Cards(), setup);
    int reported = 0;
    // The callback gets games done out of the total; the highest count seen must reach all four
    // games.
    const MatchResult result = PlayMatch(deals, setup, kGoOn, [&](int done, int total) {
        EXPECT_EQ(total, 4);
        reported = std::max(reported, done);
    });
    EXPECT_EQ(reported, 4);
    ASSERT_EQ(result.games.size(), 4u);
    for (const MatchGame& g : result.games) {
        ASSERT_TRUE(g.finished);
        ASSERT_EQ(g.game.moves.size(), 9u);
        EXPECT_TRUE(g.game.rules.same && g.game.rules.plus && !g.game.rules.elemental);
        Game game = StartingRecords(g.game);
        for (std::size_t i = 0; i < 9; ++i) {
            // Even-indexed moves are made by kOpponent, so in these games the opponent moves
            // first.
            const int side = i % 2 == 0 ? kOpponent : kPlayer;
            const PerfectOutcome best =
                SearchPerfect(MakeSearchInput(game, side, g.game.rules), kGoOn, nullptr, 1);
            ASSERT_TRUE(best.best && best.best->margin);
            const MoveChoice& m = g.game.moves[i];
            bool highest = false;
            for (const PerfectMove& p : best.moves)
                highest = highest || (p.slot == m.slot && p.square == m.square &&
                                      p.margin == best.best->margin);
            EXPECT_TRUE(highest) << "deal " << g.deal << " move " << i + 1;
            ASSERT_TRUE(PlayCard(game, m.slot, m.square, g.game.rules).played());
        }
        // A game's margin is the player's score minus the opponent's, taken from the replayed
        // position.
        EXPECT_EQ(g.margin, int(game.scores[kPlayer]) - int(game.scores[kOpponent]));

        // Writes the saved game as text and parses it back; the result must equal the original
        // record.
        const GameFileContents read = ParseGameText(GameFileText(g.game));
        ASSERT_FALSE(read.error) << read.error.where;
        EXPECT_EQ(read.game, g.game);
    }
    for (int deal = 0; deal < 2; ++deal) {
        // Games come in deal order, two per deal: index deal*2 has level A as the player and
        // deal*2+1 has A as the opponent.
        const MatchGame& first = result.games[deal * 2];
        const MatchGame& second = result.games[deal * 2 + 1];
        EXPECT_TRUE(first.aIsPlayer);
        EXPECT_FALSE(second.aIsPlayer);
        EXPECT_EQ(first.game.hands, second.game.hands);
        EXPECT_EQ(first.game.squareElements, second.game.squareElements);
        // The same game with the same level in each seat: A's margins cancel out.
        EXPECT_EQ(first.game.moves, second.game.moves);
        EXPECT_EQ(first.MarginOfA(), -second.MarginOfA());
    }
    // Each deal's two A margins cancel, so across deals the mean is exactly zero and wins equal
    // losses.
    EXPECT_EQ(result.summary.mean, 0.0);
    EXPECT_EQ(result.summary.won, result.summary.lost);
}

// From A's side the finished rows give +4, -2 (A is the opponent to a player margin of 2), 0 and
// -6: one win, one draw, two losses and mean -8/4 = -1; the unfinished fifth row is left out.
TEST(MatchSummary, CountsFromTheFirstLevelsSideAndLeavesUnfinishedGamesOut) {
    std::vector<MatchGame> games(5);
    const struct {
        bool aIsPlayer;
        int margin;
        bool finished;
    } rows[] = {
        {true, 4, true}, {false, 2, true}, {false, 0, true}, {true, -6, true}, {true, 9, false}};
    for (std::size_t i = 0; i < games.size(); ++i) {
        games[i].aIsPlayer = rows[i].aIsPlayer;
        games[i].margin = rows[i].margin;
        games[i].finished = rows[i].finished;
    }
    const MatchSummary s = SummaryOf(games);
    EXPECT_EQ(s.won, 1);
    EXPECT_EQ(s.drawn, 1);
    EXPECT_EQ(s.lost, 2);
    EXPECT_DOUBLE_EQ(s.mean, (4 - 2 + 0 - 6) / 4.0);
}

TEST_F(MatchTest, NothingToDealFromACatalogueOfUnplayableCards) {
    // Replaces the catalogue with a single card whose Left rank is B; no deal is expected from it.
    std::ofstream(dir_ / "Cards.ini") << "[Odd]\nLeft=B\nUp=1\nRight=1\nDown=1\nElement=0\n";
    EXPECT_TRUE(DealMatch(Cards(), MatchSetup{}).empty());
}

TEST_F(MatchTest, AStoppedMatchCountsNoUnfinishedGame) {
    MatchSetup setup;
    setup.deals = 3;
    // The stop flag is already set when play starts, so no game may finish and the summary counts
    // none.
    const std::atomic<bool> stop{true};
    const MatchResult result = PlayMatch(DealMatch(Cards(), setup), setup, stop, {}, 2);
    EXPECT_TRUE(result.cancelled);
    for (const MatchGame& g : result.games)
        EXPECT_FALSE(g.finished);
    EXPECT_EQ(result.summary.won + result.summary.drawn + result.summary.lost, 0);
}

} // namespace
} // namespace kav
