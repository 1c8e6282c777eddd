#include "session/capture_preview.h"

#include "session/game_session.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav {
namespace {

// A card laid before the previewed one: hand slot `slot` (1-5 the opponent's, 6-10 the
// player's) with face `face` on `square`. Set-up cards are laid with the basic rule in the
// order given and must take nothing; the test checks that they did not.
struct Laid {
    int slot;
    const char* face; // left, up, right, down
    int square;
};

struct PreviewCase {
    const char* name;
    std::vector<Laid> before;
    Laid drop; // the card whose drop is previewed
    RuleOptions rules;
    bool sameWall;
    std::vector<PreviewCapture> captures;
};

using R = CaptureRule;
constexpr RuleOptions kBasic{};
constexpr RuleOptions kSame{.same = true};
constexpr RuleOptions kPlus{.plus = true};
constexpr RuleOptions kSamePlus{.same = true, .plus = true};

// Around the centre: 12 and 23 meet a "3311" card at 22 with 3 and 3 (Same), 21 with 2
// against 1; 12 beats 11 below it (9 against 1) and 11 beats 21 beside it (9 against 1): a
// chain.
const std::vector<Laid> kChain = {
    {1, "1139", 12}, {2, "1113", 23}, {3, "1191", 11}, {4, "1211", 21}};

const PreviewCase kCases[] = {
    {"PlainBeat", {{1, "1191", 12}}, {6, "A111", 22}, kBasic, false, {{12, R::Plain}}},
    {"NothingBeaten", {{1, "11A1", 12}}, {6, "9111", 22}, kBasic, false, {}},
    {"OwnCardsStay", {{7, "1111", 12}}, {6, "A111", 22}, kBasic, false, {}},
    {"SamePair",
     {{1, "1131", 12}, {2, "1113", 23}},
     {6, "3311", 22},
     kSame,
     false,
     {{12, R::Same}, {23, R::Same}}},
    {"SameOffBeatsNothing", {{1, "1131", 12}, {2, "1113", 23}}, {6, "3311", 22}, kBasic, false, {}},
    {"SameBeforePlusWhenBothTake",
     {{1, "1131", 12}, {2, "1113", 23}},
     {6, "3311", 22},
     kSamePlus,
     false,
     {{12, R::Same}, {23, R::Same}}},
    {"PlusAloneOnTheSamePair",
     {{1, "1131", 12}, {2, "1113", 23}},
     {6, "3311", 22},
     kPlus,
     false,
     {{12, R::Plus}, {23, R::Plus}}},
    {"PlusAcrossTheCentre",
     {{1, "1161", 12}, {2, "5111", 32}},
     {6, "2131", 22},
     kPlus,
     false,
     {{12, R::Plus}, {32, R::Plus}}},
    // 32 is taken by Plus (1 + 3 on both sides) and beaten too (3 against 1): Plus names it.
    {"PlusBeforePlainWhenTheCardAlsoBeats",
     {{1, "1131", 12}, {2, "1111", 32}},
     {6, "1131", 22},
     kPlus,
     false,
     {{12, R::Plus}, {32, R::Plus}}},
    {"PlusThenComboDown",
     {{1, "1161", 12}, {2, "5119", 32}, {3, "1111", 31}},
     {6, "2131", 22},
     kPlus,
     false,
     {{12, R::Plus}, {31, R::Combo}, {32, R::Plus}}},
    {"SameWall", {{1, "1115", 13}}, {6, "A511", 12}, kSame, true, {{13, R::Same}}},
    {"SameWallOff", {{1, "1115", 13}}, {6, "A511", 12}, kSame, false, {}},
    {"SameThenComboChain",
     kChain,
     {6, "3311", 22},
     kSame,
     false,
     {{11, R::Combo}, {12, R::Same}, {21, R::Combo}, {23, R::Same}}},
    // 21 is beaten by the dropped card (9 against 1) and reached by the chain: plain wins.
    {"PlainBeforeComboOnOneCard",
     kChain,
     {6, "3319", 22},
     kSame,
     false,
     {{11, R::Combo}, {12, R::Same}, {21, R::Plain}, {23, R::Same}}},
    {"PlainCapturesDoNotChain",
     kChain,
     {6, "A411", 22},
     kBasic,
     false,
     {{12, R::Plain}, {23, R::Plain}}},
    {"OpponentTakesPlayerCards",
     {{6, "1191", 12}},
     {1, "A111", 22},
     kBasic,
     false,
     {{12, R::Plain}}},
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Describe(const std::vector<PreviewCapture>& captures) {
    std::string s;
    for (const PreviewCapture& c : captures)
        s += std::to_string(c.square) + "/" + std::to_string(static_cast<int>(c.rule)) + " ";
    return s;
}

class Preview : public testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, NamesEveryCardTakenWithItsRule) {
    const PreviewCase& c = GetParam();
    Game game = test::Dealt(
        {"1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111"});
    SetSameWall(game.board, c.sameWall);
    auto face = [&](const Laid& l) {
        game.Slot(l.slot) = test::MakeCard("card " + std::to_string(l.slot), l.face);
        game.Slot(l.slot).owner = SlotOwner(l.slot);
    };
    for (const Laid& l : c.before) {
        face(l);
        ASSERT_TRUE(PlayCard(game, l.slot, l.square, kBasic).played());
    }
    ASSERT_EQ(game.scores, (Scores{5, 5})) << "the set-up took a card";
    face(c.drop);
    const Game before = game;

    const CapturePreview preview = PreviewCaptures(game, c.drop.slot, c.drop.square, c.rules);

    EXPECT_EQ(preview.refusal, PlayRefusal::None);
    EXPECT_EQ(preview.captures, c.captures) << Describe(preview.captures);
    EXPECT_EQ(game.board, before.board);
    EXPECT_EQ(game.scores, before.scores);
    // The preview is what the move does.
    PlayCard(game, c.drop.slot, c.drop.square, c.rules);
    const int side = SlotOwner(c.drop.slot);
    EXPECT_EQ(game.scores[side], 5 + static_cast<int>(c.captures.size()));
    std::vector<int> taken;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (game.board.cells[x][y].card.owner != before.board.cells[x][y].card.owner &&
                before.board.cells[x][y].card.laid)
                taken.push_back(SquareCode(x, y));
    EXPECT_EQ(preview.Squares(), taken);
}

INSTANTIATE_TEST_SUITE_P(Positions, Preview, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The session's preview reads its own position, rules and Same Wall, refuses what PlayCard
// refuses and leaves the session as it was.
TEST(CapturePreview, OnTheSessionFollowsItsRulesAndChangesNothing) {
    GameSession s;
    const char* faces[] = {"1115", "1111", "1111", "1111", "1111",
                           "A511", "1111", "1111", "1111", "1111"};
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string f = faces[slot - 1];
        ASSERT_TRUE(s.SetHandCard(slot, {"card " + std::to_string(slot), f.substr(0, 1),
                                         f.substr(1, 1), f.substr(2, 1), f.substr(3, 1), ""}));
    }
    ASSERT_TRUE(s.PlayCard(1, 13).played());
    s.SetRules(kSame);
    EXPECT_TRUE(PreviewCaptures(s, 6, 12).captures.empty());
    s.SetSameWall(true);
    const std::uint64_t revision = s.PositionRevision();
    const Game records = s.Records();

    EXPECT_EQ(PreviewCaptures(s, 6, 12).captures,
              (std::vector<PreviewCapture>{{13, CaptureRule::Same}}));
    EXPECT_EQ(PreviewCaptures(s, 6, 13).refusal, PlayRefusal::SquareOccupied);
    EXPECT_EQ(PreviewCaptures(s, 1, 22).refusal, PlayRefusal::SlotPlayed);
    EXPECT_TRUE(PreviewCaptures(s, 6, 13).captures.empty());
    EXPECT_EQ(s.PositionRevision(), revision);
    EXPECT_EQ(s.Records().board, records.board);
    EXPECT_EQ(s.MovesMade(), 1);
}

} // namespace
} // namespace kav
