#include "session/game_session.h"

#include "catalogue/catalogue.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace kav {
namespace {

// A face from four rank characters, left, up, right, down ('-' for none).
CardFace Face(std::string name, std::string_view lurd, std::string element = "") {
    auto rank = [&](int i) { return lurd[i] == '-' ? std::string() : std::string(1, lurd[i]); };
    return {std::move(name), rank(0), rank(1), rank(2), rank(3), std::move(element)};
}

// Every slot filled: the opponent's from `opponent`, the player's from `player`, the rest
// with a weak card that captures nothing.
void FillHands(GameSession& s, const std::vector<std::string_view>& opponent,
               const std::vector<std::string_view>& player) {
    for (int slot = 1; slot <= 10; ++slot) {
        const auto& faces = slot <= 5 ? opponent : player;
        const std::size_t i = static_cast<std::size_t>((slot - 1) % 5);
        ASSERT_TRUE(s.SetHandCard(
            slot, Face("card " + std::to_string(slot), i < faces.size() ? faces[i] : "1111")));
    }
}

struct Recorder : SessionObserver {
    std::vector<unsigned> changes;
    void SessionChanged(unsigned c) override { changes.push_back(c); }
};

TEST(GameSession, PlaysCardsAndRefusesWhatCannotBePlayed) {
    GameSession s;
    Recorder seen;
    s.SetObserver(&seen);
    FillHands(s, {}, {"9999"});
    ASSERT_TRUE(s.SetHandCard(3, {})); // a slot left empty
    seen.changes.clear();

    ASSERT_TRUE(s.PlayCard(6, 22).played());
    EXPECT_EQ(s.SquareOf(6), 22);
    EXPECT_FALSE(s.CanDrag(6));
    EXPECT_EQ(s.MovesMade(), 1);
    ASSERT_EQ(seen.changes.size(), 1u);
    EXPECT_TRUE(seen.changes[0] & kCardsChanged);

    struct {
        int slot, square;
        PlayRefusal why;
    } const cases[] = {
        {6, 11, PlayRefusal::SlotPlayed}, {7, 22, PlayRefusal::SquareOccupied},
        {3, 11, PlayRefusal::SlotEmpty},  {0, 11, PlayRefusal::BadSlot},
        {7, 34, PlayRefusal::BadSquare},
    };
    const Game before = s.Records();
    for (const auto& c : cases) {
        EXPECT_EQ(s.PlayCard(c.slot, c.square).refusal, c.why) << c.slot << " " << c.square;
        EXPECT_EQ(s.Records().board, before.board);
    }
    EXPECT_EQ(seen.changes.size(), 1u); // refusals report nothing
    EXPECT_EQ(s.MovesMade(), 1);
    EXPECT_FALSE(s.CanDrag(3));
}

TEST(GameSession, TheComputersCardIsTheOnlyPlayDuringASearch) {
    GameSession s;
    FillHands(s, {"1111"}, {"9999"});
    EXPECT_EQ(s.PlayComputerCard(1, 11).refusal, PlayRefusal::Locked); // no search: no lock
    ASSERT_TRUE(s.StartSearch(kOpponent));
    EXPECT_EQ(s.PlayCard(6, 22).refusal, PlayRefusal::Locked);
    EXPECT_FALSE(s.CanTakeBack());
    EXPECT_FALSE(s.SetHandCard(7, Face("x", "1111")));
    EXPECT_FALSE(s.NewGame(nullptr, 1, false).dealt);
    EXPECT_EQ(s.Face(6).name, "card 6");  // the table stays as it was
    EXPECT_FALSE(s.StartSearch(kPlayer)); // one search at a time

    EXPECT_TRUE(s.PlayComputerCard(2, 13).played());
    EXPECT_TRUE(s.SearchRunning()); // until the search ends
    EXPECT_EQ(s.PlayCard(7, 22).refusal, PlayRefusal::Locked);
    s.EndSearch();
    EXPECT_FALSE(s.SearchRunning());
    EXPECT_EQ(s.SquareOf(2), 13);
    EXPECT_TRUE(s.PlayCard(6, 22).played());
}

TEST(GameSession, SearchInput) {
    GameSession s;
    FillHands(s, {"1111"}, {"9999", "8888"});
    s.SetRules({.elemental = true, .same = false, .plus = true});
    s.SetSameWall(true);
    ASSERT_TRUE(s.PlayCard(1, 11).played());

    const std::optional<SearchInput> in = s.StartSearch(kPlayer);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->side, kPlayer);
    EXPECT_EQ(in->board, s.Records().board);
    EXPECT_EQ(in->playerHand, s.Records().playerHand);
    EXPECT_EQ(in->opponentHand, s.Records().opponentHand);
    EXPECT_EQ(in->scores, s.Records().scores);
    EXPECT_EQ(in->rules, s.Rules());
    EXPECT_TRUE(in->board.sameWall); // the wall counts
}

// The observer hears which changes leave the old position behind (the analysis drops what it
// showed of it) and when a card ends the game.
TEST(GameSession, ReportsReplacedPositionsAndTheEndOfTheGame) {
    GameSession s;
    Recorder seen;
    FillHands(s, {}, {});
    s.SetObserver(&seen);
    const auto last = [&] { return seen.changes.empty() ? 0u : seen.changes.back(); };
    ASSERT_TRUE(s.PlayCard(6, 22).played());
    EXPECT_FALSE(last() & (kPositionReplaced | kGameOver));
    ASSERT_TRUE(s.TakeBack());
    EXPECT_TRUE(last() & kPositionReplaced);
    ASSERT_TRUE(s.Redo());
    EXPECT_TRUE(last() & kPositionReplaced);
    s.SetRules({.elemental = false, .same = true, .plus = false});
    EXPECT_FALSE(last() & kPositionReplaced);
    const int squares[] = {11, 12, 13, 21, 23, 31, 32, 33};
    const int slots[] = {1, 7, 2, 8, 3, 9, 4, 10};
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(s.PlayCard(slots[i], squares[i]).played());
        EXPECT_EQ((last() & kGameOver) != 0, i == 7) << i;
    }
    ASSERT_TRUE(s.ReplayDeal());
    EXPECT_TRUE(last() & kPositionReplaced);
}

TEST(GameSession, ElementEffectFollowsTheRules) {
    GameSession s;
    FillHands(s, {}, {});
    ASSERT_TRUE(s.SetHandCard(6, Face("fire", "5555", "F")));
    ASSERT_TRUE(s.SetSquareElement(22, "F"));
    ASSERT_TRUE(s.SetSquareElement(11, "F"));
    ASSERT_TRUE(s.PlayCard(6, 22).played()); // its own element
    ASSERT_TRUE(s.PlayCard(1, 11).played()); // no element on a square with one
    ASSERT_TRUE(s.PlayCard(2, 33).played()); // a square without element
    EXPECT_EQ(s.ElementEffect(22), 0);       // Elemental off
    s.SetRules({.elemental = true, .same = false, .plus = false});
    EXPECT_EQ(s.ElementEffect(22), 1);
    EXPECT_EQ(s.ElementEffect(11), -1);
    EXPECT_EQ(s.ElementEffect(33), 0);
    EXPECT_EQ(s.ElementEffect(12), 0); // free
}

// The side to move follows the last card laid, through take-back and redo; the position's
// revision changes with every change of what a search would see, and only then.
TEST(GameSession, NextSideAndPositionRevision) {
    GameSession s;
    FillHands(s, {}, {});
    EXPECT_EQ(s.NextSide(), kOpponent);
    std::uint64_t revision = s.PositionRevision();
    const auto changed = [&] {
        const bool moved = s.PositionRevision() != revision;
        revision = s.PositionRevision();
        return moved;
    };
    ASSERT_TRUE(s.PlayCard(6, 22).played()); // the player may lay the first card too
    EXPECT_EQ(s.NextSide(), kOpponent);
    EXPECT_TRUE(changed());
    ASSERT_TRUE(s.PlayCard(7, 11).played());
    EXPECT_EQ(s.NextSide(), kOpponent);
    ASSERT_TRUE(s.PlayCard(1, 33).played());
    EXPECT_EQ(s.NextSide(), kPlayer);
    EXPECT_TRUE(changed());
    ASSERT_TRUE(s.TakeBack());
    EXPECT_EQ(s.NextSide(), kOpponent);
    EXPECT_TRUE(changed());
    ASSERT_TRUE(s.Redo());
    EXPECT_EQ(s.NextSide(), kPlayer);
    EXPECT_TRUE(changed());
    RuleOptions rules = s.Rules();
    rules.plus = !rules.plus;
    s.SetRules(rules);
    EXPECT_TRUE(changed());
    const std::optional<SearchInput> ahead = s.SearchInputFor(kPlayer);
    ASSERT_TRUE(ahead);
    EXPECT_FALSE(s.SearchRunning());
    const std::optional<SearchInput> started = s.StartSearch(kPlayer);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->board, ahead->board);
    EXPECT_FALSE(changed());
    EXPECT_FALSE(s.SearchInputFor(kPlayer)); // one search at a time
}

TEST(GameSession, NoSearchWithoutTenCardsOrAFreeSquareOrACardToMove) {
    GameSession s;
    EXPECT_FALSE(s.StartSearch(kPlayer)); // empty hands
    FillHands(s, {}, {});
    ASSERT_TRUE(s.SetHandCard(10, {}));
    EXPECT_FALSE(s.StartSearch(kPlayer)); // slot 10 empty
    ASSERT_TRUE(s.SetHandCard(10, Face("ten", "1111")));
    for (int slot = 6; slot <= 10; ++slot)
        ASSERT_TRUE(s.PlayCard(slot, SquareCode(IndexX(slot - 6), IndexY(slot - 6))).played());
    EXPECT_FALSE(s.StartSearch(kPlayer)); // the player has no card left
    EXPECT_TRUE(s.StartSearch(kOpponent));
}

struct CaptureGame {
    const char* name;
    RuleOptions rules;
    std::vector<std::pair<int, std::string_view>> opponent; // square, face of slots 1..
    std::string_view laid;                                  // the player's card, onto 22
    const char* owners;                                     // after it, rows top to bottom
};

void PrintTo(const CaptureGame& c, std::ostream* os) {
    *os << c.name;
}

class TakeBack : public testing::TestWithParam<CaptureGame> {};

// Every position of the game is given back exactly by taking back, and again by redoing.
TEST_P(TakeBack, AndRedoGiveBackEveryPositionExactly) {
    const CaptureGame& c = GetParam();
    GameSession s;
    std::vector<std::string_view> opponent;
    for (const auto& [square, face] : c.opponent)
        opponent.push_back(face);
    FillHands(s, opponent, {c.laid});
    ASSERT_TRUE(s.SetSquareElement(22, "F"));
    s.SetRules(c.rules);

    std::vector<Game> positions{s.Records()};
    for (std::size_t i = 0; i < c.opponent.size(); ++i) {
        ASSERT_TRUE(s.PlayCard(static_cast<int>(i) + 1, c.opponent[i].first).played());
        positions.push_back(s.Records());
    }
    ASSERT_TRUE(s.PlayCard(6, 22).played());
    positions.push_back(s.Records());
    ASSERT_EQ(test::Owners(s.Records().board), c.owners);
    ASSERT_GT(s.Records().scores[kPlayer], 6); // more than the basic rule takes

    EXPECT_FALSE(s.CanRedo());
    for (std::size_t i = positions.size() - 1; i > 0; --i) {
        ASSERT_TRUE(s.TakeBack());
        EXPECT_EQ(s.Records().board, positions[i - 1].board) << i;
        EXPECT_EQ(s.Records().opponentHand, positions[i - 1].opponentHand) << i;
        EXPECT_EQ(s.Records().playerHand, positions[i - 1].playerHand) << i;
        EXPECT_EQ(s.Records().scores, positions[i - 1].scores) << i;
    }
    EXPECT_FALSE(s.CanTakeBack());
    EXPECT_EQ(s.SquareOf(6), 0);
    for (std::size_t i = 1; i < positions.size(); ++i) {
        ASSERT_TRUE(s.Redo());
        EXPECT_EQ(s.Records().board, positions[i].board) << i;
        EXPECT_EQ(s.Records().scores, positions[i].scores) << i;
    }
    EXPECT_FALSE(s.Redo());

    // The move list names each card's side and what it took: the player's card took every
    // card it owns now but its own; the opponent's took nothing.
    const std::vector<GameSession::MoveRecord> list = s.MoveList();
    ASSERT_EQ(list.size(), positions.size() - 1);
    std::vector<int> taken;
    for (int y = 3, i = 0; y >= 1; --y, ++i)
        for (int x = 1; x <= 3; ++x)
            if (c.owners[static_cast<std::size_t>(i * 4 + x - 1)] == 'p' && SquareCode(x, y) != 22)
                taken.push_back(SquareCode(x, y));
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(list.back(), (GameSession::MoveRecord{6, 22, kPlayer, taken}));
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        EXPECT_EQ(list[i], (GameSession::MoveRecord{
                               static_cast<int>(i) + 1, c.opponent[i].first, kOpponent, {}}));

    // Going to a move is taking back or redoing as far as it; the list stays whole.
    ASSERT_TRUE(s.GoToMove(0));
    EXPECT_EQ(s.Records().board, positions[0].board);
    ASSERT_TRUE(s.GoToMove(static_cast<int>(list.size())));
    EXPECT_EQ(s.Records().board, positions.back().board);
    ASSERT_TRUE(s.GoToMove(1));
    EXPECT_EQ(s.Records().board, positions[1].board);
    EXPECT_EQ(s.MoveList(), list);
    EXPECT_FALSE(s.GoToMove(-1));
    EXPECT_FALSE(s.GoToMove(static_cast<int>(list.size()) + 1));
    EXPECT_EQ(s.MovesMade(), 1);
    ASSERT_TRUE(s.GoToMove(static_cast<int>(list.size())));

    // A new card after a take-back drops the moves that could have been redone.
    ASSERT_TRUE(s.TakeBack());
    ASSERT_TRUE(s.PlayCard(7, 33).played());
    EXPECT_FALSE(s.CanRedo());
}

constexpr RuleOptions kSame{.same = true};
constexpr RuleOptions kPlus{.plus = true};

INSTANTIATE_TEST_SUITE_P(
    Captures, TakeBack,
    testing::Values(CaptureGame{"Same", kSame, {{12, "1131"}, {23, "1113"}}, "3311", ".p./pp./..."},
                    CaptureGame{"Plus", kPlus, {{12, "1161"}, {32, "5111"}}, "2131", ".../ppp/..."},
                    CaptureGame{"Combo",
                                kSame,
                                {{12, "1139"}, {23, "1113"}, {11, "1191"}, {21, "1111"}},
                                "3311",
                                ".p./pp./pp."}),
    [](const auto& info) { return std::string(info.param.name); });

// A move-list click must not move the game under a running search; a click on the move
// already made changes nothing, not even the revision a search ahead is matched by.
TEST(GameSession, GoToMoveIsRefusedDuringASearchAndSilentInPlace) {
    GameSession s;
    Recorder seen;
    FillHands(s, {}, {});
    ASSERT_TRUE(s.PlayCard(1, 11).played());
    ASSERT_TRUE(s.PlayCard(6, 22).played());
    ASSERT_TRUE(s.TakeBack());
    s.SetObserver(&seen);
    const std::uint64_t revision = s.PositionRevision();
    EXPECT_TRUE(s.GoToMove(1));
    EXPECT_TRUE(seen.changes.empty());
    EXPECT_EQ(s.PositionRevision(), revision);

    ASSERT_TRUE(s.StartSearch(kPlayer));
    seen.changes.clear();
    const Game before = s.Records();
    for (int count : {0, 2}) {
        EXPECT_FALSE(s.GoToMove(count)) << count;
        EXPECT_EQ(s.MovesMade(), 1);
        EXPECT_EQ(s.Records().board, before.board);
    }
    EXPECT_TRUE(seen.changes.empty());
    s.EndSearch();
    EXPECT_TRUE(s.GoToMove(2));
}

// A change of the set-up after a take-back makes another game: what was taken back cannot be
// redone into it.
TEST(GameSession, ASetUpChangeDropsTheRedo) {
    const std::function<bool(GameSession&)> changes[] = {
        [](GameSession& s) { return s.SetHandCard(6, Face("new", "AAAA")); }, // the card taken back
        [](GameSession& s) { return s.SetHandCard(9, Face("new", "AAAA")); },
        [](GameSession& s) { return s.SetSquareElement(33, "F"); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        GameSession s;
        FillHands(s, {}, {});
        ASSERT_TRUE(s.PlayCard(1, 11).played());
        ASSERT_TRUE(s.PlayCard(6, 22).played());
        ASSERT_TRUE(s.TakeBack());
        ASSERT_TRUE(s.CanRedo());
        ASSERT_TRUE(changes[i](s)) << i;
        EXPECT_FALSE(s.CanRedo()) << i;
        EXPECT_FALSE(s.Redo()) << i;
        EXPECT_EQ(s.MoveList().size(), 1u) << i;
        EXPECT_FALSE(s.GoToMove(2)) << i;
        EXPECT_EQ(s.SquareOf(6), 0) << i;
    }
}

TEST(GameSession, TakeBackKeepsTheSameWallOptionAndLaterSetUp) {
    GameSession s;
    FillHands(s, {}, {});
    ASSERT_TRUE(s.PlayCard(1, 11).played());
    s.SetSameWall(true);
    ASSERT_TRUE(s.SetHandCard(9, Face("late", "AAAA")));
    ASSERT_TRUE(s.SetSquareElement(33, "H"));
    ASSERT_TRUE(s.TakeBack());
    EXPECT_TRUE(s.Records().board.sameWall);
    EXPECT_EQ(s.Records().Slot(9).name, "late");
    EXPECT_EQ(s.Face(9).name, "late");
    EXPECT_EQ(s.Records().board.cells[3][3].fieldElement, "H");
    // Set-up on a square that holds a card, or of a played slot, is refused.
    ASSERT_TRUE(s.Redo());
    EXPECT_FALSE(s.SetSquareElement(11, "F"));
    EXPECT_FALSE(s.SetHandCard(1, Face("y", "1111")));
}

TEST(GameSession, SaveThenOpenGivesTheSameGame) {
    GameSession s;
    FillHands(s, {"1139", "1113", "1191", "1111"}, {"3311"});
    ASSERT_TRUE(s.SetHandCard(8, {"Повелитель Бурь Севера", "9", "A", "", "2", "W"}));
    ASSERT_TRUE(s.SetSquareElement(22, "W"));
    s.SetRules(kSame);
    s.SetSameWall(true);
    for (auto [slot, square] : {std::pair{1, 12}, {2, 23}, {3, 11}, {6, 22}})
        ASSERT_TRUE(s.PlayCard(slot, square).played());
    ASSERT_TRUE(s.PlayCard(8, 33).played());
    ASSERT_TRUE(s.TakeBack()); // not saved: the game as it stands

    const SavedGame saved = s.Save();
    EXPECT_EQ(saved.moves.size(), 4u);
    GameSession opened;
    ASSERT_TRUE(opened.Open(saved));
    EXPECT_EQ(opened.Records().board, s.Records().board);
    EXPECT_EQ(opened.Records().playerHand, s.Records().playerHand);
    EXPECT_EQ(opened.Records().scores, s.Records().scores);
    EXPECT_EQ(opened.Rules(), s.Rules());
    EXPECT_TRUE(opened.SameWall());
    EXPECT_EQ(opened.Face(8), s.Face(8)); // whole texts
    EXPECT_EQ(opened.Save(), saved);
    // Every opened move can be taken back.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(opened.TakeBack());
    EXPECT_EQ(opened.Records().scores, (Scores{5, 5}));

    // A game whose moves cannot be played is refused whole.
    SavedGame broken = saved;
    broken.moves.push_back({2, 33}); // slot 2 is on the field
    EXPECT_FALSE(opened.Open(broken));
    EXPECT_EQ(opened.MovesMade(), 0);
    EXPECT_TRUE(opened.CanRedo());
}

// A position set up with the cards where a played game left them gives that game's records:
// the field, the owners, the bonuses, the hands, the scores and whose turn it is.
TEST(GameSession, ASetUpPositionIsThePlayedPositionItCopies) {
    GameSession played;
    FillHands(played, {"5555", "9999", "2222", "1111", "1111"}, {"3333", "8888", "7777"});
    ASSERT_TRUE(played.SetSquareElement(22, "F"));
    for (auto [slot, square] : {std::pair{6, 11}, {1, 12}, {7, 22}, {2, 21}, {8, 13}})
        ASSERT_TRUE(played.PlayCard(slot, square).played());
    ASSERT_NE(played.Records().scores, (Scores{5, 5})); // something was taken

    SavedGame setUp = played.Save();
    setUp.moves.clear();
    setUp.setup = SetupPosition{{}, played.NextSide()};
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (const Cell& cell = played.Records().board.cells[x][y]; cell.card.laid)
                setUp.setup->field.push_back({SquareCode(x, y),
                                              std::stoi(std::string(cell.cardTag.view())),
                                              cell.card.owner});
    GameSession s;
    ASSERT_TRUE(s.Open(setUp));
    EXPECT_EQ(s.Records().board, played.Records().board);
    EXPECT_EQ(s.Records().opponentHand, played.Records().opponentHand);
    EXPECT_EQ(s.Records().playerHand, played.Records().playerHand);
    EXPECT_EQ(s.Records().scores, played.Records().scores);
    EXPECT_EQ(s.NextSide(), kOpponent);
    EXPECT_TRUE(CheckGame(s.Records()).empty()) << CheckGame(s.Records());
    // Play goes on from it, and take-back stops at the set-up position.
    ASSERT_TRUE(s.PlayCard(3, 33).played());
    EXPECT_EQ(s.NextSide(), kPlayer);
    EXPECT_TRUE(s.TakeBack());
    EXPECT_FALSE(s.TakeBack());
    EXPECT_EQ(s.Records().board, played.Records().board);
    EXPECT_EQ(s.Save(), setUp);

    // Impossible set-ups are refused whole, the game left as it was.
    SavedGame twice = setUp;
    twice.setup->field.push_back({33, twice.setup->field[0].slot, kPlayer});
    EXPECT_EQ(CheckSetup(twice).fault, SetupFault::OnFieldTwice);
    SavedGame owner = setUp;
    owner.setup->field[0].owner = 2;
    EXPECT_EQ(CheckSetup(owner).fault, SetupFault::BadOwner);
    SavedGame empty = setUp;
    empty.hands[9] = {};
    empty.setup->field.push_back({33, 10, kPlayer});
    EXPECT_EQ(CheckSetup(empty).fault, SetupFault::NotDealt);
    for (const SavedGame* bad : {&twice, &owner, &empty})
        EXPECT_FALSE(s.Open(*bad));
    EXPECT_EQ(s.Save(), setUp);
}

// The set-up gestures: cards laid as they are (taking nothing), owners and turn chosen,
// cards lifted; play then goes on from the set-up and take-back stops there.
TEST(GameSession, SetUpByGesturesAndPlayOn) {
    GameSession s;
    FillHands(s, {"9999", "1111"}, {"5555", "8888"});
    ASSERT_TRUE(s.PlayCard(6, 12).played());
    ASSERT_TRUE(s.SetupLay(1, 11)); // its 9 beside the 5 would take it in play
    EXPECT_EQ(s.Records().board.cells[1][2].card.owner, kPlayer);
    ASSERT_TRUE(s.SetupLay(2, 13));
    EXPECT_EQ(s.Records().scores, (Scores{5, 5}));
    EXPECT_FALSE(s.CanTakeBack());   // the move made before became part of the start
    EXPECT_FALSE(s.SetupLay(7, 12)); // occupied
    ASSERT_TRUE(s.SetupOwner(13, kPlayer));
    EXPECT_EQ(s.Records().scores, (Scores{4, 6}));
    EXPECT_EQ(s.Records().board.cells[1][3].card.owner, kPlayer);
    ASSERT_TRUE(s.SetupTurn(kPlayer));
    EXPECT_EQ(s.NextSide(), kPlayer);
    ASSERT_TRUE(s.SetupLift(11));
    EXPECT_FALSE(s.Records().Slot(1).laid);
    EXPECT_EQ(s.Records().board.moveCount, 2);
    const SavedGame start = s.Save();
    ASSERT_TRUE(start.setup);
    EXPECT_EQ(start.setup->field, (std::vector<SetupCard>{{12, 6, kPlayer}, {13, 2, kPlayer}}));
    EXPECT_EQ(start.setup->turn, kPlayer);
    EXPECT_TRUE(CheckGame(s.Records()).empty()) << CheckGame(s.Records());

    ASSERT_TRUE(s.PlayCard(7, 22).played());
    EXPECT_EQ(s.NextSide(), kOpponent);
    ASSERT_TRUE(s.TakeBack());
    EXPECT_FALSE(s.TakeBack());
    EXPECT_EQ(s.Save(), start);
}

TEST(GameSession, HiddenCardsAreNamedWhenLaidAndKeepTheCountsAway) {
    GameSession s;
    FillHands(s, {"9999"}, {"5555"});
    ASSERT_TRUE(s.SetHidden(4, true)); // known to the program, face down
    ASSERT_TRUE(s.SetHandCard(5, {}));
    ASSERT_TRUE(s.SetHidden(5, true)); // nobody knows it
    EXPECT_TRUE(s.HasHiddenCards(kOpponent));
    EXPECT_FALSE(s.HasHiddenCards(kPlayer));
    // No count search over hidden cards; the hidden analysis gets the places.
    EXPECT_FALSE(s.SearchInputFor(kPlayer));
    const auto setting = s.HiddenSettingFor(kPlayer);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->hidden, (std::array<bool, 11>{false, false, false, false, true, true}));
    EXPECT_FALSE(s.HiddenSettingFor(kOpponent));
    // The fair computer hides the other side's unplayed cards whatever they show.
    EXPECT_EQ(s.HiddenSettingFor(kOpponent, true)->hidden,
              (std::array<bool, 11>{false, false, false, false, false, false, true, true, true,
                                    true, true}));

    const SavedGame saved = s.Save();
    EXPECT_EQ(saved.hidden, (std::array<bool, 10>{false, false, false, true, true}));
    EXPECT_EQ(s.PlayCard(5, 11).refusal, PlayRefusal::SlotEmpty); // to be named first
    ASSERT_TRUE(s.PlayCard(4, 11).played());
    EXPECT_FALSE(s.Save().hidden[3]); // laid: known
    ASSERT_TRUE(s.NameHiddenCard(5, Face("Ash", "2345")));
    EXPECT_FALSE(s.Hidden(5));
    ASSERT_TRUE(s.PlayCard(5, 12).played());
    EXPECT_FALSE(s.HasHiddenCards(kOpponent));

    GameSession reopened;
    ASSERT_TRUE(reopened.Open(saved));
    EXPECT_TRUE(reopened.Hidden(4) && reopened.Hidden(5));
    EXPECT_TRUE(reopened.Face(5).Empty());
    EXPECT_EQ(reopened.Face(4), s.Face(4));
}

// The deal pinned down: the same seed gives the same cards and elements everywhere.
TEST(Deal, GoldenSeeds) {
    struct {
        std::uint32_t seed;
        std::array<int, 9> elements;
        std::array<std::size_t, 10> cards;
    } const golden[] = {
        {1, {-1, 0, 7, -1, -1, 8, -1, -1, -1}, {1, 2, 1, 0, 0, 0, 2, 1, 0, 0}},
        {7, {-1, -1, 2, -1, 8, -1, 8, -1, -1}, {2, 0, 2, 1, 0, 1, 0, 0, 0, 1}},
        {2024, {-1, 1, 6, -1, -1, 5, 2, -1, 4}, {0, 2, 0, 2, 0, 1, 2, 1, 0, 1}},
        {4294967295u, {-1, -1, 6, 1, 3, -1, -1, 7, -1}, {2, 0, 2, 0, 2, 1, 2, 0, 2, 2}},
    };
    for (const auto& g : golden) {
        const DealDraws d = DrawDeal(g.seed, 3, true);
        EXPECT_EQ(d.elements, g.elements) << g.seed;
        EXPECT_EQ(d.cards, g.cards) << g.seed;
    }
    // Without elements no draw is made for the squares: the cards come first.
    const DealDraws plain = DrawDeal(7, 3, false);
    EXPECT_EQ(plain.elements, (std::array<int, 9>{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST(Deal, NewGameDealsFromTheCatalogue) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kavessa-deal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // "Ten" would play its "10" as "1", "Fire" and "Nine" would lose their elements: they
        // are left out of the deal.
        std::ofstream(dir / "Cards.ini") << "[Ash]\nLeft=7\nUp=A\nRight=3\nDown=\nElement=5\n"
                                            "[Ten]\nLeft=10\nUp=1\nRight=1\nDown=1\n"
                                            "[Fire]\nLeft=1\nElement=Fire\n"
                                            "[Nine]\nLeft=1\nElement=9\n"
                                            "[Storm Lord of the North]\nLeft=2\nUp=4\nRight=6\n"
                                            "Down=8\nElement=4\n[Moss]\nLeft=5\nUp=5\nRight=5\n"
                                            "Down=5\n";
    }
    const Catalogue catalogue(dir / "Cards.ini");
    const std::string names[] = {"Ash", "Storm Lord of the North", "Moss"};
    GameSession s;
    const GameSession::DealReport report = s.NewGame(&catalogue, 7, true);
    ASSERT_TRUE(report.dealt);
    EXPECT_EQ(report.leftOut, (std::vector<std::string>{"Ten", "Fire", "Nine"}));
    const DealDraws d = DrawDeal(7, 3, true);
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string& name = names[d.cards[slot - 1]];
        EXPECT_EQ(s.Face(slot).name, name);
        EXPECT_EQ(s.Records().Slot(slot).name, std::string_view(name).substr(0, 14));
        EXPECT_EQ(s.Records().Slot(slot).owner, SlotOwner(slot));
        if (name == "Ash") {
            EXPECT_EQ(s.Face(slot).left, "7");
            EXPECT_EQ(s.Face(slot).down, "");
            EXPECT_EQ(s.Face(slot).element, "w");
        }
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(s.Records().board.cells[IndexX(i)][IndexY(i)].fieldElement,
                  d.elements[i] < 0 ? "" : ElementCode[d.elements[i]]);

    // Replaying the deal keeps cards and elements; a game without the deal empties the hands.
    ASSERT_TRUE(s.PlayCard(1, 22).played());
    const Game dealt = s.Records();
    ASSERT_TRUE(s.ReplayDeal());
    EXPECT_EQ(s.MovesMade(), 0);
    EXPECT_EQ(s.Records().Slot(1).laid, 0);
    EXPECT_EQ(s.Records().Slot(1).name, dealt.Slot(1).name);
    EXPECT_EQ(s.Records().board.cells[1][1].fieldElement, dealt.board.cells[1][1].fieldElement);
    ASSERT_FALSE(s.NewGame(nullptr, 7, false).dealt);
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_TRUE(s.Face(slot).Empty());
        EXPECT_TRUE(s.Records().Slot(slot).name.empty());
    }

    // A catalogue without cards deals nothing, and says so.
    const Catalogue missing(dir / "none.ini");
    EXPECT_FALSE(s.NewGame(&missing, 7, true).dealt);
    EXPECT_TRUE(s.Face(1).Empty());
    std::filesystem::remove_all(dir);
}

// Keeping the player's hand: a new game, dealt or not, leaves slots 6..10 as they were (a
// played card back in its hand) and gives the opponent what the seed deals, or nothing.
TEST(Deal, NewGameCanKeepThePlayersHand) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kavessa-keep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Cards.ini") << "[Ash]\nLeft=7\nUp=A\nRight=3\nDown=1\nElement=5\n"
                                        "[Moss]\nLeft=5\nUp=5\nRight=5\nDown=5\n"
                                        "[Reed]\nLeft=1\nUp=2\nRight=3\nDown=4\n";
    const Catalogue catalogue(dir / "Cards.ini");
    GameSession s, fresh;
    FillHands(s, {"1139", "1113", "1191", "1111"}, {"3311"});
    ASSERT_TRUE(s.SetHandCard(8, {"Повелитель Бурь Севера", "9", "A", "", "2", "W"}));
    ASSERT_TRUE(s.PlayCard(6, 22).played());
    std::array<CardFace, 11> mine;
    for (int slot = 6; slot <= 10; ++slot)
        mine[slot] = s.Face(slot);
    s.SetKeepPlayerHand(true);
    ASSERT_TRUE(s.NewGame(&catalogue, 2024, true).dealt);
    ASSERT_TRUE(fresh.NewGame(&catalogue, 2024, true).dealt);
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_EQ(s.Face(slot), slot > 5 ? mine[slot] : fresh.Face(slot)) << slot;
        EXPECT_EQ(s.Records().Slot(slot).laid, 0) << slot;
    }
    for (int i = 0; i < 9; ++i) // the same square elements
        EXPECT_EQ(s.Records().board.cells[IndexX(i)][IndexY(i)].fieldElement,
                  fresh.Records().board.cells[IndexX(i)][IndexY(i)].fieldElement);
    EXPECT_EQ(s.Records().Slot(8).name, "Повелитель Бур");

    ASSERT_FALSE(s.NewGame(nullptr, 7, false).dealt);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(s.Face(slot), slot > 5 ? mine[slot] : CardFace{}) << slot;
    s.SetKeepPlayerHand(false);
    ASSERT_FALSE(s.NewGame(nullptr, 7, false).dealt);
    EXPECT_TRUE(s.Face(8).Empty());
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kav
