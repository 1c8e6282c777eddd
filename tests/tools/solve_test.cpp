/*
 * Tests the analyser run on a saved game given as JSON on standard input ("-"). It covers the
 * default count search with per-slot stats, a choice and a proposal; --perfect and --perfect-only
 * margins, captures and best line; --advice for each level; --review of the moves played; and a
 * refusal table for bad options and bad game files. GameJson and MovesJson build games from ten
 * fixed cards, with moves and other fields spliced in. Many expectations come from other runs of
 * the tool, not from fixed results. Slots 1 to 5 belong to the opponent and 6 to 10 to the player,
 * as the review test's choice of side shows. The last two tests check the Russian square words and
 * proposal.
 */
#include "tools/solve.h"

#include "search/advice.h"
#include "support/tool_run.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace kav {
namespace {

using Result = test::ToolResult;
using test::Solve;

// Ten cards; `extra` is spliced in after "hands".
std::string GameJson(const std::string& extra = "", const std::string& lastCard = "") {
    std::string hands;
    // Each face gives the ranks in the order left, up, right, down.
    const char* faces[] = {"5A19", "7338", "2A64", "9152", "4786",
                           "A315", "6279", "3948", "8A23", "1657"};
    for (int i = 0; i < 10; ++i) {
        const std::string f = faces[i];
        std::string card = "{\"name\": \"card " + std::to_string(i + 1) + "\", \"left\": \"" +
                           f.substr(0, 1) + "\", \"up\": \"" + f.substr(1, 1) +
                           "\", \"right\": \"" + f.substr(2, 1) + "\", \"down\": \"" +
                           f.substr(3, 1) + "\"}";
        // `lastCard` replaces card 10 verbatim; {"name": ""} leaves the slot empty, and malformed
        // records exercise the reader's errors.
        if (i == 9 && !lastCard.empty())
            card = lastCard;
        hands += (i ? ", " : "") + card;
    }
    // `extra` must begin with ", " because it follows the hands list directly.
    return "{\"hands\": [" + hands + "]" + extra + "}";
}

// Six moves fill the two left columns (11 to 13 and 21 to 23) and leave 31, 32 and 33 free.
const std::string kSixMoves = R"(, "moves": [{"slot": 1, "square": 11}, {"slot": 6, "square": 12},
    {"slot": 2, "square": 13}, {"slot": 7, "square": 21}, {"slot": 3, "square": 22},
    {"slot": 8, "square": 23}])";

// `, "moves": [...]` for the moves given as {slot, square}.
std::string MovesJson(const std::vector<std::pair<int, int>>& moves) {
    // An empty list still gives `, "moves": []`.
    std::string list;
    for (const auto& [slot, square] : moves)
        list += std::string(list.empty() ? "" : ", ") + "{\"slot\": " + std::to_string(slot) +
                ", \"square\": " + std::to_string(square) + "}";
    return ", \"moves\": [" + list + "]";
}

// The same six moves as kSixMoves, as pairs that tests can extend or cut short.
const std::vector<std::pair<int, int>> kSix = {{1, 11}, {6, 12}, {2, 13},
                                               {7, 21}, {3, 22}, {8, 23}};

TEST(KavessaSolve, PrintsRowsChoiceAndProposalAsJson) {
    const std::string game =
        GameJson(kSixMoves + R"(, "rules": ["Same", "Plus", "Elemental", "Same Wall"],
                 "elements": {"31": "F"})");
    const Result engine = Solve({"--json", "-"}, game);
    ASSERT_EQ(engine.status, 0) << engine.err;
    EXPECT_EQ(engine.err, "");
    const auto j = nlohmann::json::parse(engine.out);
    EXPECT_EQ(j["side"], "player");
    // All ten cards are counted between the two scores.
    EXPECT_EQ(j["scores"][0].get<int>() + j["scores"][1].get<int>(), 10);
    // One owner per occupied square: the six played so far.
    EXPECT_EQ(j["owners"].size(), 6u);
    // One stats row per slot of the side to move, slots 6 to 10, including those already played.
    ASSERT_EQ(j["stats"].size(), 5u);
    EXPECT_EQ(j["stats"][0]["slot"], 6);
    EXPECT_EQ(j["stats"][0]["move"], 0); // slots 6, 7, 8 were played
    // The three remaining moves have 2 cards × 3 squares, then 2 × 2, then 1 × 1 choices: 24
    // games.
    EXPECT_EQ(j["games"], 2 * 3 * 2 * 2 * 1 * 1);
    ASSERT_TRUE(j["choice"].is_object());
    const int slot = j["choice"]["slot"];
    // Of the player's slots, only 9 and 10 are still in hand.
    EXPECT_TRUE(slot == 9 || slot == 10);
    // The JSON proposal is the Russian sentence, which starts with the card's name.
    EXPECT_EQ(j["proposal"].get<std::string>().rfind("card " + std::to_string(slot) + " в ", 0),
              0u);

    // The reference and the opponent's side, through the options.
    const Result reference = Solve({"--reference", "--json", "-"}, game);
    ASSERT_EQ(reference.status, 0) << reference.err;
    // --reference must give the same stats as the default search.
    EXPECT_EQ(nlohmann::json::parse(reference.out)["stats"], j["stats"]);
    const auto opponent =
        nlohmann::json::parse(Solve({"--json", "--side", "opponent", "-"}, game).out);
    // For the opponent, stats start at slot 1 and the proposal is empty.
    EXPECT_EQ(opponent["stats"][0]["slot"], 1);
    EXPECT_EQ(opponent["proposal"], "");
}

TEST(KavessaSolve, ReadableTableAndNothingToSearch) {
    const Result r = Solve({"-"}, GameJson(kSixMoves));
    ASSERT_EQ(r.status, 0) << r.err;
    // The proposal line: English by default, the program's Russian sentence on request, each
    // naming the square the choice names.
    const int square =
        nlohmann::json::parse(Solve({"--json", "-"}, GameJson(kSixMoves)).out)["choice"]["square"];
    // A square code is column then row, counted from the left and from the bottom: 11 is
    // bottom-left and 33 top-right.
    const std::pair<int, std::string> squares[] = {
        {11, "bottom-left corner"},  {12, "left square"},   {13, "top-left corner"},
        {21, "bottom square"},       {22, "centre square"}, {23, "top square"},
        {31, "bottom-right corner"}, {32, "right square"},  {33, "top-right corner"}};
    std::string english;
    for (const auto& [code, words] : squares)
        if (code == square)
            english = " to the " + words + "\n";
    ASSERT_FALSE(english.empty()) << square;
    const std::size_t line = r.out.find("Proposal: card ");
    ASSERT_NE(line, std::string::npos) << r.out;
    // The search for " to the " starts at the proposal line, so an earlier match elsewhere in the
    // output cannot be taken.
    EXPECT_EQ(r.out.substr(r.out.find(" to the ", line), english.size()), english) << r.out;
    const Result ru = Solve({"--lang", "ru", "-"}, GameJson(kSixMoves));
    ASSERT_EQ(ru.status, 0) << ru.err;
    EXPECT_NE(ru.out.find("Предложение: card "), std::string::npos) << ru.out;
    EXPECT_NE(ru.out.find(std::string(" в ") + std::string(RussianSquareWords(square)) + "\n"),
              std::string::npos)
        << ru.out;
    // With --lang ru the Russian proposal replaces the English one rather than being added beside
    // it.
    EXPECT_EQ(ru.out.find("Proposal:"), std::string::npos) << ru.out;
    // Everything else is English in both.
    for (const std::string& out : {r.out, ru.out})
        EXPECT_NE(out.find("Side to move: player"), std::string::npos) << out;
    // Any language other than English and Russian is refused with status 2.
    EXPECT_EQ(Solve({"--lang", "de", "-"}, GameJson(kSixMoves)).status, 2);
    // A slot without a card: nothing is searched, no choice.
    const Result empty = Solve({"--json", "-"}, GameJson("", R"({"name": ""})"));
    // Card 10's slot is empty, so stats[4] (slot 10) shows no move and there is no choice.
    ASSERT_EQ(empty.status, 0) << empty.err;
    const auto j = nlohmann::json::parse(empty.out);
    EXPECT_TRUE(j["choice"].is_null());
    EXPECT_EQ(j["stats"][4]["move"], 0);
}

// The best-play part: every first move with its margin, the best one, the count search kept
// or left out; the readable form shows the best move.
TEST(KavessaSolve, PerfectAddsEveryMovesMarginAndTheBestMove) {
    const std::string game = GameJson(kSixMoves + R"(, "rules": ["Same", "Plus"])");
    const Result both = Solve({"--perfect", "--json", "-"}, game);
    ASSERT_EQ(both.status, 0) << both.err;
    const auto j = nlohmann::json::parse(both.out);
    EXPECT_TRUE(j.contains("stats"));
    EXPECT_TRUE(j.contains("proposal"));
    const auto& moves = j["perfect"]["moves"];
    ASSERT_EQ(moves.size(), 2u * 3u); // slots 9 and 10 on the three free squares
    // Moves are listed by slot and then by square, so slot 9 on 31 comes first, with exactly these
    // four keys.
    EXPECT_EQ(moves[0], (nlohmann::json{{"slot", 9},
                                        {"square", 31},
                                        {"margin", moves[0]["margin"]},
                                        {"captures", moves[0]["captures"]}}));
    // Margins lie between -10 and 10, so -99 is below any of them.
    int best = -99;
    nlohmann::json bestMove;
    for (const auto& m : moves) {
        ASSERT_TRUE(m["margin"].is_number_integer()) << m;
        const int margin = m["margin"];
        // The scores sum to ten, so a margin is 2a - 10 and always even; the +10 keeps the operand
        // non-negative, since -3 % 2 would be -1.
        EXPECT_EQ((margin + 10) % 2, 0);
        // Strict > keeps the first of tied moves, so the tool's choice must be the earliest best
        // move in the list.
        if (margin > best) {
            best = margin;
            bestMove = m;
        }
    }
    // The choice carries "line" but not "captures", so each side drops the key the other lacks
    // before comparing.
    bestMove.erase("captures");
    nlohmann::json choice = j["perfect"]["choice"];
    const nlohmann::json line = choice["line"];
    choice.erase("line");
    EXPECT_EQ(choice, bestMove);
    // Seven cards down after the best move: the line is the other side's card, then ours.
    ASSERT_TRUE(line.is_array()) << line;
    ASSERT_EQ(line.size(), 2u);
    // After the player's move the opponent answers with a slot from 1 to 5, then the player lays
    // the last card from 6 to 10.
    EXPECT_LE(line[0]["slot"].get<int>(), 5);
    EXPECT_GE(line[1]["slot"].get<int>(), 6);
    EXPECT_NE(line[0]["square"], bestMove["square"]);
    EXPECT_NE(line[1]["square"], line[0]["square"]);

    const Result only = Solve({"--perfect-only", "--json", "-"}, game);
    ASSERT_EQ(only.status, 0) << only.err;
    const auto k = nlohmann::json::parse(only.out);
    // --perfect-only leaves out the count search's keys, and its perfect part equals that of
    // --perfect.
    for (const char* key : {"stats", "choice", "proposal"})
        EXPECT_FALSE(k.contains(key)) << key;
    EXPECT_EQ(k["perfect"], j["perfect"]);

    const Result text = Solve({"--perfect-only", "-"}, game);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Best move: slot " + std::to_string(bestMove["slot"].get<int>()) +
                            " onto square " + std::to_string(bestMove["square"].get<int>())),
              std::string::npos)
        << text.out;
    // The readable form of --perfect-only prints none of the count part's "Losses" text.
    EXPECT_EQ(text.out.find("Losses"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Then: slot " + std::to_string(line[0]["slot"].get<int>()) + " onto " +
                            std::to_string(line[0]["square"].get<int>()) + ", slot " +
                            std::to_string(line[1]["slot"].get<int>()) + " onto " +
                            std::to_string(line[1]["square"].get<int>()) + "\n"),
              std::string::npos)
        << text.out;

    // Nothing to search: no moves, no choice; bad input fails as without the option.
    const auto empty = nlohmann::json::parse(
        Solve({"--perfect", "--json", "-"}, GameJson("", R"({"name": ""})")).out);
    // With nothing to search, the perfect part is an empty move list and a null choice.
    EXPECT_EQ(empty["perfect"],
              (nlohmann::json{{"moves", nlohmann::json::array()}, {"choice", nullptr}}));
    // The best-play option does not hide reader errors: a bad "side" still gives status 2 and no
    // output.
    const Result bad = Solve({"--perfect-only", "-"}, GameJson(R"(, "side": "nobody")"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
}

// --advice: the move of each level with its best-play margin; the count level is the count
// choice, best play the highest margin, a practice level within its slack, the same for the
// same seed.
TEST(KavessaSolve, AdviceGivesTheMoveOfEachLevel) {
    // Only four moves are played, so five squares are free and the search is deeper than with
    // kSixMoves.
    const std::string game = GameJson(MovesJson({{1, 11}, {6, 12}, {2, 13}, {7, 21}}));
    const auto perfect = nlohmann::json::parse(Solve({"--perfect", "--json", "-"}, game).out);
    const int best = perfect["perfect"]["choice"]["margin"];
    // Looks up a move's margin in the best-play list; a move not in that list fails the test and
    // returns -99.
    auto marginOf = [&](const nlohmann::json& move) {
        for (const auto& m : perfect["perfect"]["moves"])
            if (m["slot"] == move["slot"] && m["square"] == move["square"])
                return m["margin"].get<int>();
        ADD_FAILURE() << move << " is no first move";
        return -99;
    };
    const struct {
        const char* level;
        int slack;
    } levels[] = {{"count", 20}, {"best", 0}, {"within2", 2}, {"within4", 4}};
    for (const auto& l : levels) {
        for (const char* seed : {"0", "7"}) {
            const std::vector<std::string> args = {"--advice", l.level,  "--seed",
                                                   seed,       "--json", "-"};
            const Result r = Solve(args, game);
            ASSERT_EQ(r.status, 0) << r.err;
            const auto j = nlohmann::json::parse(r.out);
            const auto& advised = j["advised"];
            ASSERT_TRUE(advised.is_object()) << l.level << " " << r.out;
            EXPECT_EQ(advised["margin"], marginOf(advised)) << l.level;
            EXPECT_GE(advised["margin"].get<int>(), best - l.slack) << l.level;
            // The count level must advise exactly the default search's choice.
            if (std::string(l.level) == "count") {
                EXPECT_EQ(j["choice"], (nlohmann::json{{"slot", advised["slot"]},
                                                       {"square", advised["square"]}}));
            }
            // A rerun with the same arguments, seed included, must advise the same move.
            EXPECT_EQ(nlohmann::json::parse(Solve(args, game).out)["advised"], advised);
        }
    }
    // --advice best combines with --perfect-only, unlike the count level, which the refusal table
    // rejects.
    const Result text = Solve({"--advice", "best", "--perfect-only", "-"}, game);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Advised (best): slot "), std::string::npos) << text.out;
    // Nothing to search: no advice.
    const auto none = nlohmann::json::parse(
        Solve({"--advice", "best", "--json", "-"}, GameJson("", R"({"name": ""})")).out);
    EXPECT_TRUE(none["advised"].is_null());
}

// "captures" names, ascending, the squares whose owner the move changes: each move is played
// through the tool and the owners compared.
TEST(KavessaSolve, PerfectMovesCarryTheSquaresTheyTake) {
    // The rules include Same Wall as well as Same and Plus.
    const std::string rules = R"(, "rules": ["Same", "Plus", "Same Wall"])";
    const auto j = nlohmann::json::parse(
        Solve({"--perfect-only", "--json", "-"}, GameJson(MovesJson(kSix) + rules)).out);
    const auto& owners = j["owners"];
    int taking = 0;
    for (const auto& m : j["perfect"]["moves"]) {
        ASSERT_TRUE(m["captures"].is_array()) << m;
        // The move is replayed as a seventh move, and each of the six squares whose owner changed
        // is one it took. The new square is not in `owners`, so it is never counted.
        std::vector<std::pair<int, int>> moves = kSix;
        moves.emplace_back(m["slot"], m["square"]);
        const auto after = nlohmann::json::parse(
            Solve({"--perfect-only", "--json", "-"}, GameJson(MovesJson(moves) + rules)).out);
        std::vector<int> taken;
        // nlohmann::json objects keep their keys sorted, and the two-digit codes sort as numbers,
        // so `taken` comes out ascending.
        for (const auto& [square, owner] : owners.items())
            if (after["owners"][square] != owner)
                taken.push_back(std::stoi(square));
        EXPECT_EQ(m["captures"].get<std::vector<int>>(), taken) << m;
        taking += !taken.empty();
    }
    // At least one move must take a card, or every comparison above could pass with empty lists.
    EXPECT_GT(taking, 0);
    // The readable form lists them too.
    const Result text = Solve({"--perfect-only", "-"}, GameJson(MovesJson(kSix) + rules));
    EXPECT_NE(text.out.find("Cards each move takes"), std::string::npos) << text.out;
}

// The player to move, cards 8 and 9 in hand. Card 8 ("3211") onto 22 meets 12, 23 and 32 with
// 3, 2 and 1 against 3, 2 and 1: Same takes all three, the basic rule none. Card 9 ("1531")
// beats 23 and 32, and Plus takes 12 as well (1 + 3 on the left as 3 + 1 on the right).
std::string SameAndPlusGame(const std::string& rules) {
    // Only cards 8 and 9 carry ranks that differ between moves onto 22; all other faces are mostly
    // 1s.
    const char* faces[] = {"1131", "1112", "1111", "1111", "1111",
                           "1111", "1111", "3211", "1531", "1111"};
    std::string hands;
    for (int i = 0; i < 10; ++i) {
        const std::string f = faces[i];
        hands += std::string(i ? ", " : "") + "{\"name\": \"card " + std::to_string(i + 1) +
                 "\", \"left\": \"" + f.substr(0, 1) + "\", \"up\": \"" + f.substr(1, 1) +
                 "\", \"right\": \"" + f.substr(2, 1) + "\", \"down\": \"" + f.substr(3, 1) + "\"}";
    }
    // Opponent cards 1, 2 and 3 sit on 12, 23 and 32 around the free square 22; the player's cards
    // 6 and 7 sit on 11 and 31.
    return "{\"hands\": [" + hands + "]" +
           MovesJson({{1, 12}, {6, 11}, {2, 23}, {7, 31}, {3, 32}}) + ", \"rules\": " + rules +
           ", \"side\": \"player\"}";
}

// The squares a listed move takes follow the game's rules: Same and Plus take what the basic
// rule would not.
TEST(KavessaSolve, PerfectCapturesFollowSameAndPlus) {
    // Card 9 ("1531") onto 22 gives sums 1+3=4 against 12, 5+2=7 against 23 and 3+1=4 against 32;
    // the two equal sums let Plus take 12 and 32. Its equal pairs number none, so Same adds
    // nothing.
    const struct {
        const char* rules;
        int slot; // onto 22
        std::vector<int> taken;
    } cases[] = {
        {R"(["Same"])", 8, {12, 23, 32}}, {R"(["Plus"])", 8, {}}, {R"(["Plus"])", 9, {12, 23, 32}},
        {R"(["Same"])", 9, {23, 32}},     {"[]", 8, {}},          {"[]", 9, {23, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rules) + ", slot " + std::to_string(c.slot));
        const Result r = Solve({"--perfect-only", "--json", "-"}, SameAndPlusGame(c.rules));
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        nlohmann::json move;
        // Picks the listed move of the case's slot onto square 22.
        for (const auto& m : j["perfect"]["moves"])
            if (m["slot"] == c.slot && m["square"] == 22)
                move = m;
        ASSERT_TRUE(move.is_object()) << r.out;
        EXPECT_EQ(move["captures"].get<std::vector<int>>(), c.taken) << move;
    }
}

// The review of the six moves: each row is what best play says of the position before that
// move, searched for the side whose card it is.
TEST(KavessaSolve, ReviewHoldsEachMoveAgainstBestPlayBeforeIt) {
    const std::string rules = R"(, "rules": ["Same", "Plus"])";
    const Result r = Solve({"--review", "--json", "-"}, GameJson(MovesJson(kSix) + rules));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto review = nlohmann::json::parse(r.out)["review"];
    ASSERT_EQ(review.size(), kSix.size());
    int mistakes = 0;
    for (std::size_t i = 0; i < kSix.size(); ++i) {
        const auto& row = review[i];
        const auto [slot, square] = kSix[i];
        SCOPED_TRACE(row.dump());
        // The position before move i is the first i moves, searched for the side whose card the
        // move lays.
        const std::vector<std::pair<int, int>> before(kSix.begin(), kSix.begin() + i);
        const auto best = nlohmann::json::parse(
            Solve({"--perfect-only", "--json", "--side", slot > 5 ? "player" : "opponent", "-"},
                  GameJson(MovesJson(before) + rules))
                .out)["perfect"];
        nlohmann::json margin;
        for (const auto& m : best["moves"])
            if (m["slot"] == slot && m["square"] == square)
                margin = m["margin"];
        ASSERT_TRUE(margin.is_number_integer());
        const int bestMargin = best["choice"]["margin"];
        // A mistake names the best move and its line; any other move nothing.
        nlohmann::json better;
        // Margins are even, so a loss is even and ">= 2" means any loss at all.
        if (bestMargin - margin.get<int>() >= 2)
            better = {{"slot", best["choice"]["slot"]},
                      {"square", best["choice"]["square"]},
                      {"line", best["choice"]["line"]}};
        mistakes += !better.is_null();
        // Each row must hold exactly these keys; "better" is null for a move that lost nothing.
        EXPECT_EQ(row, (nlohmann::json{{"move", i + 1},
                                       {"slot", slot},
                                       {"square", square},
                                       {"margin", margin},
                                       {"best", bestMargin},
                                       {"loss", bestMargin - margin.get<int>()},
                                       {"better", better}}));
    }

    // At least one move must be a mistake, so the "better" branch is actually checked.
    EXPECT_GT(mistakes, 0);

    const Result text = Solve({"--review", "-"}, GameJson(MovesJson(kSix) + rules));
    ASSERT_EQ(text.status, 0) << text.err;
    // Text rows give the move number, side, slot and card name in fixed-width columns.
    EXPECT_NE(text.out.find("   1  opponent     1  card 1"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("   6  player       8  card 8"), std::string::npos) << text.out;
    // No moves: nothing to review.
    const auto empty = nlohmann::json::parse(Solve({"--review", "--json", "-"}, GameJson()).out);
    // A game with no moves gives an empty review list.
    EXPECT_EQ(empty, (nlohmann::json{{"review", nlohmann::json::array()}}));
}

struct BadInput {
    std::vector<std::string> args;
    std::string input;
    std::string message; // a part of the one-line message
};

// The command line, reading the input, and the English wording of each kind of refusal of
// the saved-game reader.
TEST(KavessaSolve, BadInputGetsOneLineStatusTwoAndNoOutput) {
    const std::string ok = GameJson();
    // (1 << 20) + 1 spaces is one byte over 1024 KiB, the smallest input the size limit refuses.
    const BadInput cases[] = {
        {{"-"}, "", "GAME: bad JSON"},
        {{"-"}, "{\"hands\": [", "GAME: bad JSON"},
        {{"-"}, "[1, 2]", "expected a JSON object"},
        {{"/nonexistent/dir/game.json"}, "", "cannot open \"/nonexistent/dir/game.json\""},
        {{"."}, "", "GAME: \".\" is a folder"},
        {{}, ok, "missing GAME"},
        {{"-", "other"}, ok, "more than one GAME"},
        {{"--colour", "-"}, ok, "unknown option \"--colour\""},
        {{"--side", "both", "-"}, ok, "--side: expected \"player\" or \"opponent\""},
        {{"--threads", "x", "-"}, ok, "--threads: expected a whole number"},
        {{"--threads", "-1", "-"}, ok, "--threads"},
        {{"--threads", " 1", "-"}, ok, "--threads: expected a whole number"},
        {{"--threads", "+1", "-"}, ok, "--threads: expected a whole number"},
        {{"--threads=1 ", "-"}, ok, "--threads: expected a whole number"},
        {{"--threads"}, ok, "--threads: missing value"},
        {{"--review", "--perfect", "-"}, ok, "--review: reviews the moves played only"},
        {{"--review", "--side", "player", "-"}, ok, "--review: reviews the moves played only"},
        {{"--review", "--advice", "best", "-"}, ok, "--review: reviews the moves played only"},
        {{"--advice", "strong", "-"}, ok, "--advice: expected count, best, within2 or within4"},
        {{"--advice"}, ok, "--advice: missing value"},
        {{"--advice", "best", "--advice=count", "-"}, ok, "--advice: given twice"},
        {{"--advice", "count", "--perfect-only", "-"}, ok, "--advice count: the count choice"},
        {{"--seed", "-3", "-"}, ok, "--seed: expected a whole number"},
        {{"--seed", "99999999999999999999", "-"}, ok, "--seed: expected a whole number"},
        {{"--perfect", "--perfect-only", "-"}, ok, "--perfect and --perfect-only: give one"},
        {{"--perfect-only", "--perfect", "-"}, ok, "--perfect and --perfect-only: give one"},
        {{"--side", "player", "--side=opponent", "-"}, ok, "--side: given twice"},
        {{"--side=player", "--side", "player", "-"}, ok, "--side: given twice"},
        {{"-"}, "{}", "hands: missing"},
        {{"-"}, R"({"hands": [{"name": "a"}]})", "hands: expected 10 cards, got 1"},
        {{"-"}, GameJson("", "7"), "hands[9]: expected an object, got number"},
        {{"-"}, GameJson("", R"({"left": "1"})"), "hands[9].name: missing"},
        {{"-"}, GameJson("", R"({"name": 5})"), "hands[9].name: expected a string"},
        {{"-"}, GameJson("", R"({"name": "x", "up": null})"), "hands[9].up: expected a string"},
        {{"-"},
         GameJson("", R"({"name": "x", "element": "X"})"),
         "hands[9].element: unknown element code \"X\""},
        {{"-"},
         GameJson("", R"({"name": "x", "colour": "red"})"),
         "hands[9].\"colour\": unknown field"},
        {{"-"},
         GameJson(R"(, "rules": ["Same", "Reverse"])"),
         "rules[1]: unknown rule \"Reverse\""},
        {{"-"}, GameJson(R"(, "rules": "Same")"), "rules: expected a list"},
        {{"-"}, GameJson(R"(, "elements": {"14": "F"})"), "elements.\"14\": not a square code"},
        {{"-"},
         GameJson(R"(, "elements": {"22": "Fire"})"),
         "elements.\"22\": unknown element code \"Fire\""},
        {{"-"}, GameJson(R"(, "side": "nobody")"), "side: expected \"player\" or \"opponent\""},
        {{"-"}, GameJson(R"(, "extra": 1)"), "\"extra\": unknown field"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 11, "square": 22}])"),
         "moves[0].slot: 11 is not a hand slot (1 to 10)"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1, "square": 14}])"),
         "moves[0].square: 14 is not a square code"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1, "square": 99999999999999999999}])"),
         "moves[0].square: 99999999999999999999 is too large; expected a square code (11 to 33)"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1.5, "square": 22}])"),
         "moves[0].slot: 1.5 is not a whole number; expected a hand slot (1 to 10)"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1e2, "square": 22}])"),
         "moves[0].slot: 1e2 is not a whole number"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1, "square": 22, "slot": 2}])"),
         "moves[0].slot: given twice"},
        {{"-"}, GameJson(R"(, "moves": [{"slot": 1}])"), "moves[0].square: missing"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1, "square": 22}, {"slot": 2, "square": 22}])"),
         "moves[1].square: square 22 is occupied"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1, "square": 22}, {"slot": 1, "square": 11}])"),
         "moves[1].slot: slot 1 is already played"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 10, "square": 22}])", R"({"name": ""})"),
         "moves[0].slot: slot 10 holds no card"},
        // Numbers are named as the input wrote them (the reader's own table, in the session
        // tests, has the rest).
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 18446744073709551615, "square": 22}])"),
         "moves[0].slot: 18446744073709551615 is not a hand slot (1 to 10)"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1, "square": 4294967318}])"),
         "moves[0].square: 4294967318 is not a square code (11 to 33)"},
        {{"-"},
         GameJson(R"(, "moves": [{"slot": 1, "square": 1E400}])"),
         "moves[0].square: 1E400 is too large; expected a square code (11 to 33)"},
        {{"-"}, GameJson("") + std::string("\0garbage{{{", 11), "GAME: bad JSON: at line"},
        // Ranks the rules would not play as written.
        {{"-"},
         GameJson("", R"({"name": "x", "up": "10"})"),
         "hands[9].up: \"10\" is not a rank (expected \"1\" to \"9\", \"A\" or \"\")"},
        // Oversized input is refused before it is parsed.
        {{"-"}, std::string((1 << 20) + 1, ' '), "GAME: larger than 1024 KiB"},
        {{"/dev/zero"}, "", "GAME: \"/dev/zero\" is not a regular file"},
        // What the input holds is echoed with its control characters escaped.
        {{"--\x1b[2J"}, ok, "unknown option \"--\\e[2J\""},
        {{"-"},
         GameJson(R"(, "rules": ["Same\u001b[2J"])"),
         "rules[0]: unknown rule \"Same\\e[2J\""},
        // A number stopping the parser at the top is no field.
        {{"-"}, "-1e999999", "GAME: expected a JSON object, got number"},
        // Long text is quoted by its start (the length of every line is checked below).
        {{"-"}, "{\"" + std::string(900000, 'k') + "\": 1}", "\"kkkk"},
        {{"-"}, GameJson(", \"side\": \"" + std::string(900000, 'p') + "\""), "\"pppp"},
        {{"-"}, "{\"hands\": \"" + std::string(900000, 's'), "last read: '\"ssss"},
        {{"--side", std::string(900000, 'x'), "-"}, ok, "--side: expected"},
        {{"--" + std::string(900000, 'x'), "-"}, ok, "unknown option \"--xxx"},
        {{std::string(900000, 'x')}, ok, "GAME: cannot open \"xxx"},
    };
    // Every case must give status 2, no standard output and the message on one line.
    for (const BadInput& c : cases) {
        const Result r = Solve(c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << "want: " << c.message << "\ngot:  " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err; // exactly one line
        // No escape byte may reach standard error, even when the input contained one.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        // The 900,000-character inputs must be cut down well below their length in the message.
        EXPECT_LT(r.err.size(), 4500u) << r.err.substr(0, 200);
    }
}

// Card names reach the terminal with their control characters and stray bytes escaped.
TEST(KavessaSolve, NamesArePrintedWithControlCharactersEscaped) {
    // The name holds a newline, a carriage return, an escape sequence and U+0085, whose UTF-8
    // bytes are C2 85; each must be printed escaped.
    const Result r =
        Solve({"-"}, GameJson(kSixMoves, R"({"name": "a\nb\r\u001b[2J\u0085", "left": "1"})"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  a\\nb\\r\\e[2J\\xc2\\x85"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

} // namespace
// RussianSquareWords names each of the nine square codes and gives an empty string for any other
// number, including near misses such as 14 and 34.
TEST(RussianSquareWords, NameEverySquareAndNothingElse) {
    const std::pair<int, std::string_view> names[] = {
        {11, "левый нижний угол"},  {12, "левую клетку"},       {13, "левый верхний угол"},
        {21, "нижнюю клетку"},      {22, "центральную клетку"}, {23, "верхнюю клетку"},
        {31, "правый нижний угол"}, {32, "правую клетку"},      {33, "правый верхний угол"}};
    for (auto [square, name] : names)
        EXPECT_EQ(RussianSquareWords(square), name) << square;
    for (int bad : {0, 10, 14, 20, 34, 44, -11})
        EXPECT_EQ(RussianSquareWords(bad), "") << bad;
}

TEST(RussianProposal, NamesTheCardAndTheSquare) {
    // RussianProposal joins the card name, " в " and the square's words.
    EXPECT_EQ(RussianProposal({22, "Thornback Ward"}), "Thornback Ward в центральную клетку");
    EXPECT_EQ(RussianProposal({31, "card 6"}), "card 6 в правый нижний угол");
}

} // namespace kav
