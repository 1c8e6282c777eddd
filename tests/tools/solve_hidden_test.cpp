/*
 * Tests the analyser's hidden-card mode (--hidden). In that mode, hidden hand places in a saved
 * game are filled from a pool, with every hand or a seeded draw of them, and each first move's
 * best-play margin is averaged over those hands. HiddenGame builds the game text from ten fixed
 * cards, a four-card pool and six moves. The first test recomputes the averages by running
 * --perfect-only once per filled-in hand and comparing. PoolFile writes card catalogues for --pool
 * into a per-process temporary folder, which is created in SetUp and removed in TearDown. The
 * refusal table checks that each bad command or game gives status 2, empty standard output and one
 * prefixed line on standard error.
 */
#include "tools/solve.h"

#include "support/tool_run.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace kav {
namespace {

using nlohmann::json;

using Result = test::ToolResult;
using test::Solve;

// Each character of f is one rank, taken in the order left, up, right, down; "5A19" gives left 5,
// up A, right 1, down 9.
std::string Card(const std::string& name, const std::string& f) {
    return R"({"name": ")" + name + R"(", "left": ")" + f.substr(0, 1) + R"(", "up": ")" +
           f.substr(1, 1) + R"(", "right": ")" + f.substr(2, 1) + R"(", "down": ")" +
           f.substr(3, 1) + "\"}";
}

// Faces of the ten default hand cards, indexed by slot minus one.
const char* kFaces[] = {"5A19", "7338", "2A64", "9152", "4786",
                        "A315", "6279", "3948", "8A23", "1657"};
// With two hidden places this pool gives 4 choose 2 = 6 unordered pairs, which are the six hands
// the first test expects.
const std::vector<std::string> kPool = {"9999", "1111", "A2A2", "3857"};
// The moves fill squares 11 to 13 and 21 to 23, so only 31, 32 and 33 stay free for the remaining
// cards.
const std::string kSixMoves = R"(, "moves": [{"slot": 1, "square": 11}, {"slot": 6,
    "square": 12}, {"slot": 2, "square": 13}, {"slot": 7, "square": 21}, {"slot": 3, "square":
    22}, {"slot": 8, "square": 23}], "rules": ["Same", "Plus"])";

// The game after six moves, the player to move; `cards` replaces hand slots by a card record
// ({"hidden": true} for a hidden one); `extra` is spliced in after the moves.
std::string HiddenGame(const std::map<int, std::string>& cards, const std::string& extra = "") {
    std::string hands;
    // Slots missing from `cards` get the default "card N"; records given in `cards` are spliced in
    // verbatim, so tests can pass hidden or malformed ones.
    for (int slot = 1; slot <= 10; ++slot) {
        const auto it = cards.find(slot);
        hands += (slot > 1 ? ", " : "") +
                 (it != cards.end() ? it->second
                                    : Card("card " + std::to_string(slot), kFaces[slot - 1]));
    }
    // The pool cards are named p0 to p3 in kPool order.
    std::string pool;
    for (std::size_t i = 0; i < kPool.size(); ++i) {
        std::string name = "p"; // not "p" + ...: GCC 12 gives a false -Wrestrict warning there
        name += std::to_string(i);
        pool += (i ? ", " : "") + Card(name, kPool[i]);
    }
    // Both kSixMoves and `extra` must begin with ", ", because they are pasted straight after the
    // pool list.
    return "{\"hands\": [" + hands + "], \"pool\": [" + pool + "]" + kSixMoves + extra + "}";
}

// Places 4 and 5 lie in slots 1 to 5, the hand that is not to move; a hidden card in the mover's
// hand is refused, as the refusal table shows.
const std::map<int, std::string> kTwoHidden = {{4, R"({"hidden": true})"},
                                               {5, R"({"hidden": true})"}};

// Means and hand counts are best play (--perfect-only) run hand by hand with the hidden
// places filled in, over every pair of the four pool cards.
TEST(KavessaSolveHidden, MeansAreBestPlayAveragedOverEveryHand) {
    // No --pool is given, so the game's own four-card pool fills the two places; "all" is true
    // because every pair is used rather than a draw.
    const Result r = Solve({"--hidden", "--json", "-"}, HiddenGame(kTwoHidden));
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    const json& h = j["hidden"];
    EXPECT_EQ(h["hands"], 6);
    EXPECT_EQ(h["all"], true);

    // Keyed by (slot, square); after the loop each vector should hold one margin per filled-in
    // hand.
    std::map<std::pair<int, int>, std::vector<int>> margins; // per move, one per hand
    // Each unordered pair is run once, with a in place 4 and b in place 5; the expected count of 6
    // means the tool also counts a pair once.
    for (std::size_t a = 0; a < kPool.size(); ++a)
        for (std::size_t b = a + 1; b < kPool.size(); ++b) {
            const std::map<int, std::string> known = {{4, Card("x", kPool[a])},
                                                      {5, Card("y", kPool[b])}};
            const Result hand = Solve({"--perfect-only", "--json", "-"}, HiddenGame(known));
            ASSERT_EQ(hand.status, 0) << hand.err;
            const json perfect = json::parse(hand.out)["perfect"];
            // An empty move list would leave moves out of `margins` and make the size check below
            // fail for the wrong reason.
            ASSERT_FALSE(perfect["moves"].empty()) << hand.out;
            for (const json& m : perfect["moves"])
                margins[{m["slot"], m["square"]}].push_back(m["margin"]);
        }
    // Every move the hidden report lists must be one best play found in the single hands, and no
    // hand may add a move the report lacks.
    ASSERT_EQ(h["moves"].size(), margins.size());
    // Margins lie between -10 and 10, because the two scores sum to ten, so -99 is below any real
    // mean.
    double bestMean = -99;
    for (const json& m : h["moves"]) {
        const std::vector<int>& v = margins.at({m["slot"], m["square"]});
        // A move listed in the report must be legal in all six hands.
        ASSERT_EQ(v.size(), 6u);
        double sum = 0;
        int won = 0, drawn = 0, lost = 0;
        for (int margin : v) {
            sum += margin;
            // Positive counts as won, zero as drawn and negative as lost; margins {2, 0, -2, 2, 4,
            // 0} give won 3, drawn 2, lost 1 and a mean of 1.
            ++(margin > 0 ? won : margin == 0 ? drawn : lost);
        }
        EXPECT_DOUBLE_EQ(m["mean"].get<double>(), sum / 6);
        EXPECT_EQ(m["won"], won);
        EXPECT_EQ(m["drawn"], drawn);
        EXPECT_EQ(m["lost"], lost);
        bestMean = std::max(bestMean, sum / 6);
    }
    // The hidden choice is the move whose mean is highest.
    EXPECT_DOUBLE_EQ(h["choice"]["mean"].get<double>(), bestMean);

    // The readable form must report the same hidden places, hand count and choice as the JSON.
    const Result text = Solve({"--hidden", "-"}, HiddenGame(kTwoHidden));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Hidden places: 4 5; pool of 4 playable cards"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Hands: 6 (every hand)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Choice: slot " + std::to_string(h["choice"]["slot"].get<int>()) +
                            " onto square " + std::to_string(h["choice"]["square"].get<int>())),
              std::string::npos)
        << text.out;
}

class PoolFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test binaries running at the same time from
        // sharing or deleting each other's files.
        dir_ =
            std::filesystem::temp_directory_path() / ("kavessa-pool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // A catalogue of `count` cards with made-up ranks; `extra` appended as it stands.
    std::string Write(int count, const std::string& extra = "") {
        // The file name depends only on `count`, so a second Write with the same count overwrites
        // the first.
        const std::string file = (dir_ / ("pool" + std::to_string(count) + ".ini")).string();
        std::ofstream out(file);
        // Ranks come from this string: card i gets Left r[i % 10], Up r[(i / 10) % 10] and Right
        // r[(i * 3) % 10]; i = 12 gives Left 3, Up 2, Right 7.
        const char* r = "123456789A";
        for (int i = 0; i < count; ++i)
            out << "[pool " << i << "]\nLeft=" << r[i % 10] << "\nUp=" << r[(i / 10) % 10]
                << "\nRight=" << r[(i * 3) % 10] << "\nDown=5\nElement=0\n";
        out << extra;
        return file;
    }
    std::filesystem::path dir_;
};

TEST_F(PoolFile, APoolFileReplacesTheGamesAndDrawsBySeed) {
    // Three playable cards (the fourth's rank cannot be played): three hands of two.
    const std::string three = Write(3, "[bad]\nLeft=0\nUp=1\nRight=1\nDown=1\n");
    // The "[bad]" section has Left=0, which is no playable rank, so three cards remain and 3
    // choose 2 = 3 hands.
    const Result r = Solve({"--hidden", "--pool", three, "--json", "-"}, HiddenGame(kTwoHidden));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["hidden"]["hands"], 3);

    // 70 cards, two places: 2,415 hands, so some are drawn; the seed draws the same again.
    const std::string seventy = Write(70);
    // Runs --hidden on the 70-card pool with the extra options placed before the "-" that reads
    // the game from standard input.
    auto hidden = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"--hidden", "--pool", seventy, "--json"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back("-");
        const Result run = Solve(args, HiddenGame(kTwoHidden));
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out)["hidden"];
    };
    // --hands 4 draws four of the 2,415 hands, so "all" turns false.
    const json drawn = hidden({"--hands", "4", "--seed", "11"});
    EXPECT_EQ(drawn["hands"], 4);
    EXPECT_EQ(drawn["all"], false);
    // Equal JSON means the same four hands were drawn and gave the same results; the option order
    // and the "--hands=4" spelling do not matter.
    EXPECT_EQ(hidden({"--seed", "11", "--hands=4"}), drawn);
}

TEST_F(PoolFile, RefusalsGetOneLineStatusTwoAndNoOutput) {
    // A one-card pool is too small for two hidden places.
    const std::string one = Write(1);
    const std::map<int, std::string> playerHidden = {{9, R"({"hidden": true})"}};
    // Slot 1 is hidden but the first move lays it, and a laid card is refused as hidden.
    const std::map<int, std::string> laidHidden = {
        {1, R"({"hidden": true, "name": "k", "up": "1"})"}};
    struct {
        std::vector<std::string> args;
        std::string game;
        std::string message; // a part of the one line
    } const cases[] = {
        {{"--hidden", "-"},
         HiddenGame(playerHidden),
         "hidden card in the hand of the side to move"},
        {{"--hidden", "--side", "opponent", "-"},
         HiddenGame(kTwoHidden),
         "hidden card in the hand of the side to move"},
        {{"--hidden", "-"}, HiddenGame(laidHidden), "moves[0].slot: slot 1 is hidden"},
        {{"--hidden", "--pool", one, "-"},
         HiddenGame(kTwoHidden),
         "pool: 1 playable cards for 2 hidden places"},
        {{"--hidden", "--pool", dir_.string(), "-"}, HiddenGame(kTwoHidden), "--pool: "},
        {{"--hidden", "--pool", (dir_ / "none.ini").string(), "-"},
         HiddenGame(kTwoHidden),
         "does not exist"},
        {{"--hidden", "--hands", "0", "-"}, HiddenGame(kTwoHidden), "--hands: expected"},
        {{"--hidden", "--hands", "-3", "-"}, HiddenGame(kTwoHidden), "--hands: expected"},
        {{"--hidden", "--hands", "1.5", "-"}, HiddenGame(kTwoHidden), "--hands: expected"},
        {{"--hidden", "--hands", "some", "-"}, HiddenGame(kTwoHidden), "--hands: expected"},
        {{"--hidden", "--hands", "3", "--hands", "all", "-"},
         HiddenGame(kTwoHidden),
         "--hands: given twice"},
        {{"--hidden", "--seed", "3", "--seed", "3", "-"},
         HiddenGame(kTwoHidden),
         "--seed: given twice"},
        {{"--hidden", "--pool", one, "--pool", one, "-"},
         HiddenGame(kTwoHidden),
         "--pool: given twice"},
        {{"--hidden", "--hidden", "-"}, HiddenGame(kTwoHidden), "--hidden: given twice"},
        {{"--hidden", "--perfect", "-"}, HiddenGame(kTwoHidden), "--hidden: "},
        {{"--hands", "3", "-"}, HiddenGame(kTwoHidden), "--hands: goes with --hidden"},
        // The set-up refusals reach the tool in English.
        {{"--hidden", "-"},
         HiddenGame({}, R"(, "setup": {"field": {"31": {"slot": 9, "owner": "player"},
             "32": {"slot": 9, "owner": "opponent"}}})"),
         "setup.field.\"32\".slot: this card is also on square 31"},
    };
    // Each refusal must give status 2, no standard output, and one line that starts with
    // "kavessa-solve: " and holds the case's message.
    for (const auto& c : cases) {
        const Result r = Solve(c.args, c.game);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(r.out.empty()) << c.message << "\n" << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // rfind with position 0 matches only at the start, so this is a prefix check.
        EXPECT_EQ(r.err.rfind("kavessa-solve: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

} // namespace
} // namespace kav
