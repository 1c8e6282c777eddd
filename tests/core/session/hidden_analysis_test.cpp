#include "session/hidden_analysis.h"

#include "rules/play.h"
#include "search/advice.h"
#include "session/hidden_run.h"
#include "support/owner_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace kav {
namespace {

// A face from four rank characters, left, up, right, down.
CardFace Face(std::string name, std::string_view lurd, std::string element = "") {
    auto rank = [&](int i) { return std::string(1, lurd[i]); };
    return {std::move(name), rank(0), rank(1), rank(2), rank(3), std::move(element)};
}

// Ten cards, four of them laid (two a side), with the Same and Plus rules and an element on
// a free square, so the hidden cards decide what can be taken.
// A card name such as "q12". Appended rather than joined with +, which GCC 12 warns about
// wrongly (-Wrestrict) once inlined.
std::string Numbered(char prefix, int number) {
    std::string name(1, prefix);
    name += std::to_string(number);
    return name;
}

HiddenInput FourDown(int side) {
    static const char* kFaces[10] = {"5384", "2A17", "6629", "3391", "8A25",
                                     "4747", "9136", "1A85", "7262", "5559"};
    HiddenInput in;
    for (int slot = 1; slot <= 10; ++slot)
        in.game.Slot(slot) = RecordOfFace(Face(Numbered('c', slot), kFaces[slot - 1]), slot);
    ResetGameRecords(in.game);
    in.game.board.cells[3][3].fieldElement = "F";
    in.rules = {.elemental = true, .same = true, .plus = true};
    for (auto [slot, square] : {std::pair{1, 22}, {6, 11}, {2, 13}, {7, 32}})
        EXPECT_TRUE(PlayCard(in.game, slot, square, in.rules).played());
    in.side = side;
    in.pool = {Face("p1", "9999"), Face("p2", "1111"), Face("p3", "A2A2", "F"), Face("p4", "3857"),
               Face("bad", "0000")}; // the last cannot be held
    return in;
}

// The analysis done by hand: best play on every hand in turn.
std::vector<HiddenMove> ByHand(const HiddenInput& in, const std::vector<std::vector<int>>& hands) {
    const std::vector<CardFace> pool = PlayablePool(in.pool);
    std::vector<int> places;
    for (int slot = 1; slot <= 10; ++slot)
        if (in.hidden[slot] && !in.game.Slot(slot).laid)
            places.push_back(slot);
    std::vector<HiddenMove> moves;
    for (const std::vector<int>& hand : hands) {
        Game g = in.game;
        for (std::size_t p = 0; p < places.size(); ++p)
            g.Slot(places[p]) = RecordOfFace(pool[static_cast<std::size_t>(hand[p])], places[p]);
        const std::atomic<bool> cancel{false};
        const PerfectOutcome o = SearchPerfect(MakeSearchInput(g, in.side, in.rules), cancel);
        if (moves.empty())
            for (const PerfectMove& m : o.moves)
                moves.push_back({m.slot, m.square});
        for (std::size_t i = 0; i < o.moves.size(); ++i) {
            const int margin = o.moves[i].margin.value();
            HiddenMove& m = moves[i];
            ++m.hands;
            m.marginSum += margin;
            ++(margin > 0 ? m.won : margin == 0 ? m.drawn : m.lost);
        }
    }
    return moves;
}

TEST(HiddenAnalysis, MeansAndHandCountsAreBestPlayHandByHand) {
    struct Case {
        const char* name;
        int side;
        std::vector<int> hidden;
        std::size_t hands; // searched: every hand of the playable pool
    } const cases[] = {
        {"opponent's two cards, player to move", kPlayer, {4, 5}, 6},
        {"opponent's three cards, player to move", kPlayer, {3, 4, 5}, 4},
        {"player's two cards, opponent to move", kOpponent, {9, 10}, 6},
        {"one card", kPlayer, {5}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiddenInput in = FourDown(c.side);
        for (int slot : c.hidden)
            in.hidden[slot] = true;
        const std::atomic<bool> cancel{false};
        const HiddenOutcome out = AnalyseHidden(in, {}, cancel);
        ASSERT_EQ(out.fault, HiddenFault::None);
        EXPECT_TRUE(out.all);
        EXPECT_EQ(out.handsTotal, c.hands);
        EXPECT_EQ(out.handsDone, c.hands);
        EXPECT_FALSE(out.cancelled);
        const auto hands = HandsToSearch(4, c.hidden.size(), {});
        ASSERT_EQ(hands.size(), c.hands);
        const std::vector<HiddenMove> expected = ByHand(in, hands);
        EXPECT_EQ(out.moves, expected);
        EXPECT_EQ(out.choice, ChooseByMean(expected));
        // Means that tell the moves apart, so the choice is a real one.
        const auto [lo, hi] = std::minmax_element(
            expected.begin(), expected.end(),
            [](const HiddenMove& a, const HiddenMove& b) { return a.Mean() < b.Mean(); });
        EXPECT_LT(lo->Mean(), hi->Mean());
        EXPECT_EQ(out.choice->Mean(), hi->Mean());
    }
}

TEST(HiddenAnalysis, DrawnHandsAreTheSeedsAndEachCountsOnce) {
    // 70 cards, 2 places: 2,415 hands, more than are all searched.
    EXPECT_EQ(HandCount(70, 2), 2415u);
    const HiddenOptions five{.hands = 5, .seed = 42};
    const auto drawn = HandsToSearch(70, 2, five);
    EXPECT_EQ(drawn, HandsToSearch(70, 2, five));
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_NE(drawn, HandsToSearch(70, 2, {.hands = 5, .seed = 43}));
    const auto many = HandsToSearch(30, 4, {.hands = 300, .seed = 1}); // of 27,405
    EXPECT_EQ(std::set(many.begin(), many.end()).size(), 300u);
    for (const auto& hand : many) {
        EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end()));
        EXPECT_EQ(std::adjacent_find(hand.begin(), hand.end()), hand.end());
        EXPECT_TRUE(hand.front() >= 0 && hand.back() < 30);
    }
    // Few enough, or `all`: every hand in order, whatever the seed.
    const auto every = HandsToSearch(12, 3, {.hands = 5, .seed = 9});
    ASSERT_EQ(every.size(), 220u);
    EXPECT_EQ(every.front(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(every.back(), (std::vector<int>{9, 10, 11}));
    EXPECT_TRUE(std::is_sorted(every.begin(), every.end()));
    EXPECT_EQ(HandsToSearch(70, 2, {.hands = 5, .all = true}).size(), 2415u);
    EXPECT_EQ(HandsToSearch(70, 2, {.hands = 3000}).size(), 2415u);
    EXPECT_EQ(HandCount(3, 4), 0u);
    EXPECT_EQ(HandCount(100000, 5), UINT64_MAX);

    // The analysis searches the drawn hands: a pool of 70 cards, two hidden.
    HiddenInput in = FourDown(kPlayer);
    in.hidden[4] = in.hidden[5] = true;
    in.pool.clear();
    for (int i = 0; i < 70; ++i)
        in.pool.push_back(Face(Numbered('q', i), std::string(1, "123456789A"[i % 10]) + "5" +
                                                     "123456789A"[(i / 10) % 10] + "4"));
    const std::atomic<bool> cancel{false};
    const HiddenOutcome out = AnalyseHidden(in, five, cancel);
    EXPECT_FALSE(out.all);
    EXPECT_EQ(out.handsTotal, 5u);
    EXPECT_EQ(out.moves, ByHand(in, drawn));
    EXPECT_EQ(AnalyseHidden(in, five, cancel).moves, out.moves);
}

TEST(HiddenAnalysis, ChoiceIsHighestMeanThenMostWonThenFirst) {
    auto move = [](int square, std::int64_t sum, std::uint32_t won) {
        return HiddenMove{6, square, 4, sum, won, 4 - won, 0};
    };
    struct {
        std::vector<HiddenMove> moves;
        int square; // chosen; 0 for none
    } const cases[] = {
        {{move(11, 3, 1), move(12, 4, 0), move(13, 2, 4)}, 12},
        {{move(11, 4, 1), move(12, 4, 2), move(13, 4, 2)}, 12},
        {{move(11, -4, 0), move(12, -4, 0)}, 11},
        {{HiddenMove{6, 11, 0, 0, 0, 0, 0}, move(12, -8, 0)}, 12}, // no hands: no mean
        {{HiddenMove{6, 11, 0, 0, 0, 0, 0}}, 0},
        // Exact means: 1/3 against 2/6 is a tie, broken by hands won.
        {{HiddenMove{6, 11, 3, 1, 1, 2, 0}, HiddenMove{6, 12, 6, 2, 2, 4, 0}}, 12},
    };
    for (const auto& c : cases) {
        const auto choice = ChooseByMean(c.moves);
        EXPECT_EQ(choice ? choice->square : 0, c.square);
    }
}

TEST(HiddenAnalysis, RefusesWhatItCannotAnalyse) {
    HiddenInput toMove = FourDown(kPlayer);
    toMove.hidden[8] = true;
    HiddenInput small = FourDown(kPlayer);
    for (int slot : {3, 4, 5})
        small.hidden[slot] = true;
    small.pool.resize(2);
    HiddenInput empty = FourDown(kPlayer);
    empty.game.Slot(9) = {};
    for (const auto& [in, fault] : {std::pair{&toMove, HiddenFault::HiddenToMove},
                                    {&small, HiddenFault::PoolTooSmall},
                                    {&empty, HiddenFault::NothingToSearch}}) {
        const std::atomic<bool> cancel{false};
        const HiddenOutcome out = AnalyseHidden(*in, {}, cancel);
        EXPECT_EQ(out.fault, fault);
        EXPECT_EQ(out.handsDone, 0u);
        EXPECT_TRUE(out.moves.empty());
    }
    // A hidden card already laid is known: no place to fill.
    HiddenInput laid = FourDown(kPlayer);
    laid.hidden[1] = true;
    EXPECT_EQ(CheckHiddenInput(laid), HiddenFault::None);
}

TEST(HiddenAnalysis, ACancelledAnalysisKeepsTheHandsDone) {
    HiddenInput in = FourDown(kPlayer);
    in.hidden[4] = in.hidden[5] = true;
    const std::atomic<bool> cancel{true};
    HiddenProgress progress;
    const HiddenOutcome out = AnalyseHidden(in, {}, cancel, &progress);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.handsDone, 0u);
    EXPECT_EQ(out.handsTotal, 6u);
    EXPECT_FALSE(out.choice);
    EXPECT_EQ(progress.Read().handsTotal, 6u);
}

// On a worker: the numbers sharpen hand by hand on the owner's thread, and the last report
// is the whole analysis.
TEST(HiddenRun, ReportsEveryHandThenTheOutcomeOnTheOwnersThread) {
    HiddenInput in = FourDown(kOpponent);
    in.hidden[9] = in.hidden[10] = true;
    test::OwnerThread owner;
    HiddenRun run(owner.Post());
    std::vector<std::uint64_t> done;
    std::optional<HiddenOutcome> last;
    run.Start(in, {.threads = 2}, [&](const HiddenOutcome& outcome, bool finished) {
        done.push_back(outcome.handsDone);
        if (finished)
            last = outcome;
    });
    EXPECT_TRUE(run.Running());
    owner.RunUntil([&] { return last.has_value(); });
    EXPECT_FALSE(run.Running());
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(std::set<std::uint64_t>(done.begin(), done.end()).size(), 7u); // 0 to 6 hands
    EXPECT_EQ(last->moves, ByHand(in, HandsToSearch(4, 2, {})));
}

} // namespace
} // namespace kav

namespace kav {
namespace {

// Means 5, 3.5 and 2 over two hands: best play takes the choice; "within 2" draws between the
// first two only and, over many seeds, takes each; "within 4" reaches the third too.
TEST(ChooseHiddenMove, PracticeLevelsDrawWithinTheirSlack) {
    HiddenOutcome outcome;
    outcome.moves = {{1, 11, 2, 10, 2, 0, 0}, {2, 11, 2, 7, 2, 0, 0}, {3, 11, 2, 4, 2, 0, 0}};
    outcome.choice = outcome.moves[0];
    const struct {
        MoveLevel level;
        std::set<int> slots;
    } rows[] = {
        {MoveLevel::Best, {1}},
        {MoveLevel::Count, {1}},
        {MoveLevel::Within2, {1, 2}},
        {MoveLevel::Within4, {1, 2, 3}},
    };
    for (const auto& row : rows) {
        std::set<int> seen;
        for (std::uint64_t seed = 0; seed < 64; ++seed)
            seen.insert(ChooseHiddenMove(outcome, row.level, seed)->slot);
        EXPECT_EQ(seen, row.slots) << static_cast<int>(row.level);
    }
    outcome.choice.reset();
    EXPECT_FALSE(ChooseHiddenMove(outcome, MoveLevel::Within4, 1));
}

} // namespace
} // namespace kav
