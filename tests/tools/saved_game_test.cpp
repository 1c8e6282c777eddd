// A game saved by the program is a game the command-line analyser reads.

#include "session/game_file.h"
#include "tools/solve.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kav {
namespace {

TEST(SavedGame, IsReadByTheAnalyser) {
    GameSession session;
    for (int slot = 1; slot <= 10; ++slot)
        ASSERT_TRUE(
            session.SetHandCard(slot, {"card " + std::to_string(slot), "5", slot <= 5 ? "3" : "7",
                                       "A", "2", slot == 4 ? "F" : ""}));
    ASSERT_TRUE(session.SetSquareElement(22, "F"));
    session.SetRules({.elemental = true, .same = true, .plus = false});
    session.SetSameWall(true);
    for (auto [slot, square] : {std::pair{1, 22}, {6, 11}, {4, 33}, {7, 12}, {2, 13}})
        ASSERT_TRUE(session.PlayCard(slot, square).played());

    std::istringstream in(GameFileText(session.Save()));
    std::ostringstream out, err;
    ASSERT_EQ(RunSolve({"--json", "--threads", "1", "-"}, in, out, err), 0) << err.str();
    const std::string json = out.str();
    // The analyser reached the saved position: the scores and owners it reports are ours.
    const Scores& scores = session.Records().scores;
    EXPECT_NE(json.find("\"scores\": [\n    " + std::to_string(scores[0]) + ",\n    " +
                        std::to_string(scores[1])),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"searched\": true"), std::string::npos);
}

} // namespace
} // namespace kav
