/*
 * Tests --match, which plays deals between two advice levels with the seats swapped, so each deal
 * gives two games and a summary from A's side. SolveMatch writes an eight-card catalogue for
 * --cards into a per-process temporary folder in SetUp and removes it in TearDown. The first test
 * checks the summary against the games' margins, then feeds each game back through the saved-game
 * reader and the tool's --review. It also checks that the same seed gives the same games. The
 * second test holds the refusal table.
 */
#include "tools/solve.h"

#include "session/game_file.h"
#include "support/tool_run.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kav {
namespace {

using Result = test::ToolResult;
using test::Solve;

class SolveMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kavessa-solve-match-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream file(dir_ / "Cards.ini");
        // Each string gives one card's ranks in the order left, up, right, down; the element
        // written is the card's index, 0 to 7.
        const char* cards[] = {"5A19", "7338", "2A64", "9152", "4786", "A315", "6279", "3948"};
        for (int i = 0; i < 8; ++i)
            file << "[Card " << i + 1 << "]\nLeft=" << cards[i][0] << "\nUp=" << cards[i][1]
                 << "\nRight=" << cards[i][2] << "\nDown=" << cards[i][3] << "\nElement=" << i
                 << "\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Cards() const { return (dir_ / "Cards.ini").string(); }

    std::filesystem::path dir_;
};

// The JSON holds the summary from A's side and every game as a saved game with the levels
// that played it and its margin; a game without those three keys is a saved game the tool
// reads, and its review replays it.
TEST_F(SolveMatch, JsonHoldsTheSummaryAndEveryGameAsASavedGame) {
    // One deal gives two games: A ("best") in the player seat first, then in the opponent seat.
    const Result r = Solve({"--match", "best", "within4", "--deals", "1", "--seed", "9", "--rules",
                            "Same,Same Wall", "--cards", Cards(), "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["games"].size(), 2u);
    int won = 0, drawn = 0, lost = 0, sum = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        nlohmann::json game = j["games"][i];
        EXPECT_EQ(game["player"], i == 0 ? "best" : "within4");
        EXPECT_EQ(game["opponent"], i == 0 ? "within4" : "best");
        EXPECT_EQ(game["rules"], nlohmann::json({"Same", "Same Wall"}));
        const int margin = game["margin"];
        // A game's margin is counted for its player seat, and B holds that seat in the second
        // game, so the sign is flipped there. Margins 2 and 2 give A +2 and -2: one win, one loss
        // and a mean of 0.
        const int ofA = i == 0 ? margin : -margin;
        (ofA > 0 ? won : ofA < 0 ? lost : drawn) += 1;
        sum += ofA;
        // With the three match keys removed, what is left must read as a plain saved game.
        game.erase("player");
        game.erase("opponent");
        game.erase("margin");
        const GameFileContents read = ParseGameText(game.dump());
        ASSERT_FALSE(read.error) << read.error.where;
        // Nine moves fill the nine squares, so each game is played to the end.
        EXPECT_EQ(read.game.moves.size(), 9u);
        std::istringstream in(game.dump());
        std::ostringstream out, err;
        EXPECT_EQ(RunSolve({"--review", "--json", "-"}, in, out, err), 0) << err.str();
    }
    EXPECT_EQ(j["summary"]["won"], won);
    EXPECT_EQ(j["summary"]["drawn"], drawn);
    EXPECT_EQ(j["summary"]["lost"], lost);
    EXPECT_DOUBLE_EQ(j["summary"]["mean"].get<double>(), sum / 2.0);

    // The same seed: the same games; the text names the levels and the result.
    EXPECT_EQ(nlohmann::json::parse(
                  Solve({"--match", "best", "within4", "--deals", "1", "--seed", "9", "--rules",
                         "Same,Same Wall", "--cards", Cards(), "--json", "--threads", "1"})
                      .out)["games"],
              j["games"]);
    // No --seed and no --rules: the text reports seed 0 and "rules: none".
    const Result text = Solve({"--match", "best", "best", "--deals", "1", "--cards", Cards()});
    ASSERT_EQ(text.status, 0) << text.err;
    // Best against best in both seats: what A wins in one game it loses in the other.
    EXPECT_EQ(text.out.find("Match: best (A) against best (B), 1 deal, 2 games, seed 0, rules: "
                            "none\nA won "),
              0u)
        << text.out;
    EXPECT_NE(text.out.find("; A's mean final margin 0.00\n"), std::string::npos) << text.out;
}

TEST_F(SolveMatch, BadMatchesGetOneLineAndStatusTwo) {
    const std::string missing = (dir_ / "none.ini").string();
    // Rank B is no rank, so this catalogue holds no playable card.
    std::ofstream(dir_ / "odd.ini") << "[Odd]\nLeft=B\nUp=1\nRight=1\nDown=1\n";
    const std::string odd = (dir_ / "odd.ini").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--match", "best"}, "--match: expected two levels"},
        {{"--match", "best", "strong"}, "--match LEVEL_B: expected count, best, within2"},
        {{"--match", "best", "best", "game.json"}, "--match: plays deals of its own"},
        {{"--match", "best", "best", "--review"}, "--match: plays a match only"},
        {{"--match", "best", "best", "--advice", "best"}, "--match: plays a match only"},
        {{"--match", "best", "best", "--match", "best", "best"}, "--match: given twice"},
        {{"--match", "best", "best", "--deals", "0"}, "--deals: expected a whole number from 1"},
        {{"--match", "best", "best", "--deals", "x"}, "--deals: expected a whole number"},
        {{"--match", "best", "best", "--rules", "Same,,Plus"}, "--rules: expected rules among"},
        {{"--match", "best", "best", "--rules", "same"}, "got \"same\""},
        {{"--match", "best", "best", "--rules", "Plus,Plus"}, "--rules: \"Plus\" given twice"},
        {{"--deals", "3", "-"}, "--deals, --rules and --cards belong to --match"},
        {{"--match", "best", "best", "--cards", missing}, "does not exist"},
        {{"--match", "best", "best", "--cards", odd}, "holds no card a hand may hold"},
    };
    for (const auto& c : cases) {
        const Result r = Solve(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << "want: " << c.message << "\ngot:  " << r.err;
        // The first newline must be the last character, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

} // namespace
} // namespace kav
