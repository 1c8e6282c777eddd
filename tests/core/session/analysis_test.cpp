// The analysis without windows: searching ahead (which side, when a press takes the result
// over, when it is dropped), the computer move laid under the lock, stopping, and the move a
// finished search advises. The owner's thread is the test's own, running the posted tasks.

#include "session/analysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace kav {
namespace {

using namespace std::chrono_literals;

// The owner's event queue: workers post into it, the test runs what is posted.
class OwnerQueue {
  public:
    PostToOwner Poster() {
        return [this](std::function<void()> task) {
            {
                std::lock_guard lock(mutex_);
                tasks_.push_back(std::move(task));
            }
            posted_.notify_one();
        };
    }
    // Runs posted tasks, waiting for more, until `done` holds; false after `limit`.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                if (!posted_.wait_until(lock, end, [&] { return !tasks_.empty(); }))
                    return false;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
        return true;
    }
    // Runs what is queued now (and what those tasks post meanwhile).
    void RunPending() {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (tasks_.empty())
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

struct Recorder : SessionObserver {
    const GameSession* session = nullptr;
    std::vector<unsigned> changes;
    std::vector<bool> lockedAt; // whether the session was locked at each change
    void SessionChanged(unsigned c) override {
        changes.push_back(c);
        lockedAt.push_back(session->SearchRunning());
    }
    int Count(unsigned flag) const {
        return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                              [flag](unsigned c) { return (c & flag) != 0; }));
    }
};

CardFace Face(int i) {
    static const char* const faces[] = {"1357", "2468", "3579", "4681", "5792",
                                        "6813", "7924", "8135", "9246", "A357"};
    const std::string_view f = faces[i - 1];
    return {"card " + std::to_string(i), std::string(1, f[0]), std::string(1, f[1]),
            std::string(1, f[2]),        std::string(1, f[3]), ""};
}

// A table of ten different cards with four or five cards laid: every search is quick. The
// queue comes first: it outlives the analysis, whose workers post into it to the end.
struct Table {
    OwnerQueue owner;
    GameSession session;
    Analysis analysis{session, owner.Poster(), 1};
    Recorder seen;

    explicit Table(bool thinkAhead, bool playerToMove = false) {
        seen.session = &session;
        analysis.SetObserver(&seen);
        for (int slot = 1; slot <= 10; ++slot)
            EXPECT_TRUE(session.SetHandCard(slot, Face(slot)));
        session.SetRules({.elemental = false, .same = true, .plus = true});
        for (auto [slot, square] :
             {std::pair{1, 11}, std::pair{6, 12}, std::pair{2, 13}, std::pair{7, 21}})
            EXPECT_TRUE(session.PlayCard(slot, square).played());
        if (playerToMove) {
            EXPECT_TRUE(session.PlayCard(3, 22).played());
        }
        analysis.SetThinkAhead(thinkAhead);
    }

    // The counts and the advised move of a search started afresh on the table as it stands.
    std::pair<CardStats, std::optional<MoveChoice>> Fresh(int side) const {
        std::atomic<bool> cancel{false};
        const SearchOutcome outcome =
            Search(MakeSearchInput(session.Records(), side, session.Rules()), cancel, nullptr, 1);
        return {outcome.cardStats, ChooseMove(session.Records(), side, outcome.cardStats)};
    }
    bool AheadFinished() {
        return owner.RunUntil([&] { return Ahead() == Finished; });
    }
    Analysis::AheadState Ahead() const { return analysis.Ahead(); }
    static constexpr Analysis::AheadState Finished = Analysis::AheadState::Finished;
};

TEST(ThinkAhead, SearchesTheSideToMoveAndThePressTakesTheResultAtOnce) {
    for (int side : {kOpponent, kPlayer}) {
        SCOPED_TRACE(side);
        Table t(true, side == kPlayer);
        ASSERT_EQ(t.session.NextSide(), side);
        ASSERT_TRUE(t.AheadFinished());
        EXPECT_EQ(t.analysis.AheadSide(), side);
        EXPECT_FALSE(t.analysis.Running());        // searching ahead locks nothing
        EXPECT_EQ(t.seen.Count(kStatsChanged), 0); // nor shows anything

        const auto [rows, choice] = t.Fresh(side);
        ASSERT_TRUE(choice);
        const Game before = t.session.Records();
        ASSERT_TRUE(t.analysis.Start(side));
        // Answered within the press, before any task runs.
        EXPECT_FALSE(t.analysis.Running());
        EXPECT_EQ(t.seen.Count(kSearchEnded), 1);
        EXPECT_EQ(t.analysis.Ahead(), Analysis::AheadState::None);
        const StatsView view = t.analysis.Statistics();
        EXPECT_EQ(view.cardStats, rows);
        EXPECT_TRUE(view.bestMove);
        if (side == kOpponent) {
            EXPECT_EQ(t.session.SquareOf(choice->slot), choice->square);
            EXPECT_TRUE(view.proposalSquare == 0);
        } else {
            EXPECT_EQ(t.session.Records().board, before.board);
            EXPECT_EQ(view.proposalSquare, ProposalFor(before, *choice).square);
            EXPECT_EQ(view.proposalCard, ProposalFor(before, *choice).card);
        }
    }
}

// A press for the other side, or on another position, is no take-over: it searches afresh.
TEST(ThinkAhead, ThePressOfTheOtherSideSearchesAfresh) {
    Table t(true);
    ASSERT_TRUE(t.AheadFinished());
    ASSERT_EQ(t.analysis.AheadSide(), kOpponent);
    ASSERT_TRUE(t.analysis.Start(kPlayer));
    EXPECT_TRUE(t.analysis.Running());
    EXPECT_EQ(t.analysis.Ahead(), Analysis::AheadState::None);
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
    EXPECT_EQ(t.analysis.Statistics().cardStats, t.Fresh(kPlayer).first);
}

// Every change of what a search would see drops the search ahead at once; the next turn of the
// owner's loop searches the new position, unless the option went off.
TEST(ThinkAhead, AnyChangeOfThePositionDropsIt) {
    struct Change {
        const char* what;
        std::function<void(Table&)> make;
        bool searchesAgain;
    } const changes[] = {
        {"a card played", [](Table& t) { t.session.PlayCard(3, 22); }, true},
        {"a rule", [](Table& t) { t.session.SetRules({}); }, true},
        {"Same Wall", [](Table& t) { t.session.SetSameWall(true); }, true},
        {"a hand card", [](Table& t) { t.session.SetHandCard(5, Face(10)); }, true},
        {"a square's element", [](Table& t) { t.session.SetSquareElement(33, "F"); }, true},
        {"a take-back", [](Table& t) { t.session.TakeBack(); }, true},
        {"the option off", [](Table& t) { t.analysis.SetThinkAhead(false); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Table t(true);
        ASSERT_TRUE(t.AheadFinished());
        c.make(t);
        EXPECT_EQ(t.Ahead(), Analysis::AheadState::None);
        t.owner.RunPending();
        if (!c.searchesAgain) {
            EXPECT_EQ(t.Ahead(), Analysis::AheadState::None);
            continue;
        }
        ASSERT_TRUE(t.AheadFinished());
        const int side = t.session.NextSide();
        EXPECT_EQ(t.analysis.AheadSide(), side);
        const CardStats rows = t.Fresh(side).first;
        ASSERT_TRUE(t.analysis.Start(side));
        EXPECT_FALSE(t.analysis.Running()); // taken over: the new position's result
        EXPECT_EQ(t.analysis.Statistics().cardStats, rows);
    }
}

TEST(ThinkAhead, ASearchDroppedWhileRunningEndsAndIsNeverTakenOver) {
    Table t(true);
    t.session.TakeBack();
    t.session.TakeBack();
    t.session.TakeBack();
    t.session.TakeBack(); // the empty field: far longer than the test
    t.owner.RunPending();
    ASSERT_EQ(t.Ahead(), Analysis::AheadState::Running);
    t.session.PlayCard(1, 11);
    t.session.PlayCard(6, 12);
    t.session.PlayCard(2, 13);
    t.session.PlayCard(7, 21);
    ASSERT_TRUE(t.AheadFinished()); // the position of the four cards
    ASSERT_TRUE(t.owner.RunUntil([&] { return t.analysis.ThreadsAlive() == 0; }, 10s));
    const CardStats rows = t.Fresh(kOpponent).first;
    ASSERT_TRUE(t.analysis.Start(kOpponent));
    EXPECT_EQ(t.analysis.Statistics().cardStats, rows);
}

TEST(ThinkAhead, NotAgainForThePositionTheUserJustSearched) {
    Table t(false, true);
    ASSERT_TRUE(t.analysis.Start(kPlayer));
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
    t.analysis.SetThinkAhead(true);
    t.owner.RunPending();
    EXPECT_EQ(t.Ahead(), Analysis::AheadState::None);
    // Off, nothing is searched ahead of any position.
    t.analysis.SetThinkAhead(false);
    t.session.PlayCard(8, 23);
    t.owner.RunPending();
    EXPECT_EQ(t.Ahead(), Analysis::AheadState::None);
    EXPECT_EQ(t.analysis.ThreadsAlive(), 0);
}

// The computer's card is laid while the session is still locked, after the rows are out; the
// search ends after it.
TEST(Analysis, TheComputerMoveIsLaidUnderTheLock) {
    Table t(false);
    const auto [rows, choice] = t.Fresh(kOpponent);
    ASSERT_TRUE(choice);
    ASSERT_TRUE(t.analysis.Start(kOpponent));
    EXPECT_FALSE(t.analysis.Start(kOpponent)); // one search at a time
    EXPECT_FALSE(t.analysis.Start(kPlayer));
    t.seen.changes.clear();
    t.seen.lockedAt.clear();
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
    EXPECT_EQ(t.session.SquareOf(choice->slot), choice->square);
    EXPECT_EQ(t.analysis.Statistics().cardStats, rows);
    std::size_t laid = 0, ended = 0, rowsOut = t.seen.changes.size();
    for (std::size_t i = 0; i < t.seen.changes.size(); ++i) {
        const unsigned c = t.seen.changes[i];
        if (c & kCardsChanged) {
            laid = i;
            EXPECT_TRUE(t.seen.lockedAt[i]);
        }
        if (c & kSearchEnded)
            ended = i;
        if ((c & kStatsChanged) && rowsOut == t.seen.changes.size())
            rowsOut = i;
    }
    EXPECT_LT(rowsOut, laid);
    EXPECT_LT(laid, ended);
    EXPECT_FALSE(t.seen.lockedAt[ended]);
    EXPECT_EQ(t.seen.Count(kSearchEnded), 1);
}

TEST(Analysis, StopChoosesNothingAndUnlocks) {
    Table t(false);
    for (int i = 0; i < 4; ++i)
        t.session.TakeBack(); // the empty field
    for (int side : {kOpponent, kPlayer}) {
        ASSERT_TRUE(t.analysis.Start(side));
        t.analysis.Stop();
        ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }, 10s));
        EXPECT_EQ(t.session.MovesMade(), 0);
        const StatsView view = t.analysis.Statistics();
        EXPECT_TRUE(view.proposalSquare == 0);
        EXPECT_FALSE(view.searchRunning);
        EXPECT_EQ(t.seen.Count(kSearchEnded), side == kOpponent ? 1 : 2);
    }
}

// Best play advised, for either side: a move of the highest margin; among those, once the
// counts are done, the one its card's row keeps with the most games won by the side; else the
// first. Without it, or without a margin, the rows decide.
TEST(AdvisedMove, OneAdviceForBothSides) {
    Game game;
    ResetGameRecords(game);
    for (int slot = 1; slot <= 10; ++slot)
        game.Slot(slot) = RecordOfFace(Face(slot), slot);
    CardStats rows{};
    rows[0] = {11, 6, 0, 0}; // the rows' choice for the opponent: the first card, onto 11
    rows[1] = {31, 5, 0, 3};
    rows[2] = {31, 2, 0, 9};
    PerfectOutcome bestPlay;
    // Slots 1..3 stand for 6..8 on the player's side: the rows are by hand position.
    auto moves = [](int side) {
        const int s = side == kPlayer ? 5 : 0;
        return std::vector<PerfectMove>{
            {s + 1, 11, -2}, {s + 1, 12, 0}, {s + 2, 31, 0}, {s + 3, 31, 0}, {s + 3, 12, -4}};
    };
    PerfectOutcome noMargins;
    noMargins.moves = {{1, 11, {}}};
    CardStats tied = rows; // slots 2 and 3 win as many games for either side
    tied[2] = tied[1];
    struct Case {
        const char* what;
        int side;
        bool advised, countsDone;
        bool margins;
        MoveChoice want;
        const CardStats* rows;
    } const cases[] = {
        {"the rows' choice", kOpponent, false, true, true, {1, 11}, &rows},
        {"best play, counts running: the first best", kOpponent, true, false, true, {1, 12}, &rows},
        {"the opponent's most won among the best", kOpponent, true, true, true, {2, 31}, &rows},
        {"the player's most won among the best", kPlayer, true, true, true, {8, 31}, &rows},
        {"best play, counts running, the player", kPlayer, true, false, true, {6, 12}, &rows},
        {"no margin: the rows", kOpponent, true, true, false, {1, 11}, &rows},
        {"equal wins: the first in search order", kOpponent, true, true, true, {2, 31}, &tied},
        {"equal wins, the player", kPlayer, true, true, true, {7, 31}, &tied},
    };
    for (const Case& c : cases) {
        PerfectOutcome outcome;
        if (c.margins) {
            outcome.moves = moves(c.side);
            outcome.best = BestByMargin(outcome.moves);
        } else {
            outcome = noMargins;
        }
        EXPECT_EQ(AdviseMove(c.advised ? MoveLevel::Best : MoveLevel::Count, game, c.side, *c.rows,
                             c.countsDone, outcome),
                  c.want)
            << c.what;
    }
}

// With best play advised the computer moves as soon as best play is known; the counts go on
// filling the rows, the table free, and their rows stand when they end.
TEST(Analysis, BestPlayAdvisedMovesAtOnceAndTheCountsGoOn) {
    Table t(false);
    t.session.TakeBack(); // five free squares and the player's card back: counts take a while
    t.analysis.SetLevel(MoveLevel::Best);
    const CardStats rows = t.Fresh(kOpponent).first;
    std::atomic<bool> cancel{false};
    const PerfectOutcome bestPlay = SearchPerfect(
        MakeSearchInput(t.session.Records(), kOpponent, t.session.Rules()), cancel, nullptr, 1);
    ASSERT_TRUE(bestPlay.best);
    ASSERT_TRUE(t.analysis.Start(kOpponent));
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
    EXPECT_EQ(t.session.SquareOf(bestPlay.best->slot), bestPlay.best->square);
    EXPECT_EQ(t.analysis.Statistics().advised,
              (MoveChoice{bestPlay.best->slot, bestPlay.best->square}));
    EXPECT_EQ(t.seen.Count(kSearchEnded), 1);
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Counting(); }));
    EXPECT_EQ(t.analysis.Statistics().cardStats, rows);
    EXPECT_EQ(t.analysis.Statistics().bestMove, bestPlay.best);
}

// With best play advised, a press that takes over a finished search ahead decides as a search
// of its own would once the counts are in: among the moves of the highest margin, the one with
// the most games won; the rows shown are the whole search's.
TEST(Analysis, BestPlayAdvisedTakeOverWeighsTheRowsFoundAhead) {
    Table t(false);
    t.session.TakeBack();
    t.session.TakeBack(); // two cards laid, the opponent to move
    t.analysis.SetLevel(MoveLevel::Best);
    t.analysis.SetThinkAhead(true);
    ASSERT_TRUE(t.AheadFinished());
    const int side = t.session.NextSide();
    const Game before = t.session.Records();
    const CardStats rows = t.Fresh(side).first;
    std::atomic<bool> cancel{false};
    const PerfectOutcome bestPlay =
        SearchPerfect(MakeSearchInput(before, side, t.session.Rules()), cancel, nullptr, 1);
    const std::optional<MoveChoice> weighed =
        AdviseMove(MoveLevel::Best, before, side, rows, true, bestPlay);
    ASSERT_TRUE(weighed);
    // The position tells a choice that weighs the rows from one that does not.
    ASSERT_NE(weighed, AdviseMove(MoveLevel::Best, before, side, rows, false, bestPlay));

    ASSERT_TRUE(t.analysis.Start(side));
    EXPECT_FALSE(t.analysis.Running());
    EXPECT_EQ(t.analysis.Statistics().advised, weighed);
    EXPECT_EQ(t.session.SquareOf(weighed->slot), weighed->square);
    EXPECT_EQ(t.analysis.Statistics().cardStats, rows);
}

// With best play advised the computer has moved while its counts run on. A take-back, a new
// game or an opened game drops those counts: the new position shows none of their rows, even
// after they end, and the search ahead starts on it. Counts that end undisturbed let the
// search ahead start too.
TEST(Analysis, BestPlayAdvisedCountsAreDroppedWithTheirPosition) {
    // Back on the position searched (take-back, open), its best play is shown again.
    struct Replacement {
        const char* what;
        std::function<void(GameSession&, const SavedGame&)> make;
        bool searchedHere;
    } const replacements[] = {
        {"take-back", [](GameSession& s, const SavedGame&) { s.TakeBack(); }, true},
        {"new game", [](GameSession& s, const SavedGame&) { s.ReplayDeal(); }, false},
        {"open", [](GameSession& s, const SavedGame& saved) { s.Open(saved); }, true},
        {"none", nullptr, false},
    };
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(r.what);
        Table t(true);
        t.analysis.SetLevel(MoveLevel::Best);
        const SavedGame saved = t.session.Save();
        ASSERT_TRUE(t.analysis.Start(kOpponent));
        ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
        ASSERT_EQ(t.session.MovesMade(), 5);
        // The counts' end is a task of this thread, not run yet.
        ASSERT_TRUE(t.analysis.Counting());
        EXPECT_EQ(t.Ahead(), Analysis::AheadState::None);
        if (!r.make) {
            ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Counting(); }));
            t.owner.RunPending();
            EXPECT_NE(t.Ahead(), Analysis::AheadState::None);
            EXPECT_EQ(t.analysis.AheadSide(), kPlayer);
            continue;
        }
        r.make(t.session, saved);
        EXPECT_FALSE(t.analysis.Counting());
        StatsView view = t.analysis.Statistics();
        EXPECT_FALSE(view.searchRunning);
        EXPECT_EQ(view.cardStats, CardStats{});
        t.owner.RunPending();
        EXPECT_NE(t.Ahead(), Analysis::AheadState::None);
        EXPECT_EQ(t.analysis.AheadSide(), t.session.NextSide());
        t.analysis.SetThinkAhead(false);
        ASSERT_TRUE(t.owner.RunUntil([&] { return t.analysis.ThreadsAlive() == 0; }, 10s));
        t.owner.RunPending();
        view = t.analysis.Statistics();
        EXPECT_EQ(view.cardStats, CardStats{});
        EXPECT_EQ(view.bestMove.has_value(), r.searchedHere);
        EXPECT_EQ(view.searchSide, kOpponent);
    }
}

// Best play and the suggestion stand for the position they were found on: a change of the
// rules or of a card leaves nothing to answer.
TEST(Analysis, NothingStandsHereAfterARulesOrCardChange) {
    const std::function<void(GameSession&)> changes[] = {
        [](GameSession& s) { s.SetRules({.elemental = true, .same = true, .plus = true}); },
        [](GameSession& s) { s.SetSameWall(true); },
        [](GameSession& s) { s.SetHandCard(10, Face(4)); },
        [](GameSession& s) { s.SetSquareElement(33, "F"); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        Table t(false, true);
        ASSERT_TRUE(t.analysis.Start(kPlayer));
        ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Counting(); }));
        ASSERT_TRUE(t.analysis.BestPlayHere());
        ASSERT_TRUE(t.analysis.SuggestionHere());
        const std::uint64_t revision = t.session.PositionRevision();
        changes[i](t.session);
        ASSERT_NE(t.session.PositionRevision(), revision);
        EXPECT_FALSE(t.analysis.BestPlayHere());
        EXPECT_FALSE(t.analysis.SuggestionHere());
    }
}

// A practice level moves as soon as best play is known, a move at most its slack below the
// best margin, the same one again for the same seed; the suggestion stays the counts' choice.
// The row of a card played on another square than its counts kept shows that move's counts.
TEST(Analysis, PracticeLevelMovesWithinItsSlackAndShowsItsOwnRow) {
    int otherSquare = 0;
    for (std::uint64_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        std::optional<MoveChoice> first;
        for (int run = 0; run < 2; ++run) {
            Table t(false);
            t.session.TakeBack();
            t.analysis.SetLevel(MoveLevel::Within4);
            t.analysis.SetSeed(seed);
            const Game before = t.session.Records();
            std::atomic<bool> cancel{false};
            const SearchInput input = MakeSearchInput(before, kOpponent, t.session.Rules());
            const PerfectOutcome bestPlay = SearchPerfect(input, cancel, nullptr, 1);
            const SearchOutcome counts = Search(input, cancel, nullptr, 1);
            ASSERT_TRUE(bestPlay.best && bestPlay.best->margin);
            ASSERT_TRUE(t.analysis.Start(kOpponent));
            ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
            const std::optional<MoveChoice> played = t.analysis.Statistics().advised;
            ASSERT_TRUE(played);
            EXPECT_EQ(t.session.SquareOf(played->slot), played->square);
            for (const PerfectMove& m : bestPlay.moves) {
                if (m.slot == played->slot && m.square == played->square) {
                    EXPECT_GE(*m.margin, *bestPlay.best->margin - 4);
                }
            }
            if (run == 0)
                first = played;
            else
                EXPECT_EQ(played, first);
            ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Counting(); }));
            const StatsView view = t.analysis.Statistics();
            const int row = (played->slot - 1) % 5;
            if (static_cast<int>(counts.cardStats[row].move) == played->square) {
                EXPECT_EQ(view.advisedRow, -1);
                EXPECT_EQ(view.cardStats, counts.cardStats);
                continue;
            }
            ++otherSquare;
            EXPECT_EQ(view.advisedRow, row);
            for (const FirstMoveTally& m : counts.firstMoves) {
                if (m.slot == played->slot && static_cast<int>(m.tally.move) == played->square) {
                    EXPECT_EQ(view.cardStats[row], m.tally);
                }
            }
        }
    }
    EXPECT_GT(otherSquare, 0);

    Table t(false, true);
    t.analysis.SetLevel(MoveLevel::Within4);
    ASSERT_TRUE(t.analysis.Start(kPlayer));
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
    EXPECT_EQ(t.analysis.Statistics().advised, t.Fresh(kPlayer).second);
}

// Each computer move at a practice level is a new draw: the same position played again and
// again does not always get the same move.
TEST(Analysis, APracticeLevelDrawsAfreshForEachMove) {
    Table t(false);
    t.session.TakeBack();
    t.analysis.SetLevel(MoveLevel::Within4);
    t.analysis.SetSeed(1);
    std::set<std::pair<int, int>> played;
    for (int run = 0; run < 8; ++run) {
        ASSERT_TRUE(t.analysis.Start(kOpponent));
        ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Counting(); }));
        const std::optional<MoveChoice> move = t.analysis.Statistics().advised;
        ASSERT_TRUE(move);
        played.insert({move->slot, move->square});
        ASSERT_TRUE(t.session.TakeBack());
    }
    EXPECT_GT(played.size(), 1u);
}

// A press that takes over a search ahead measures the time left from the press on: the rate
// at the lowest priority says nothing of the rate now. The clock jumps 5 s at each reading,
// so the window of the estimate fills in a few of the quarter-second samples.
TEST(Analysis, TheTimeLeftOfASearchTakenOverIsMeasuredAfresh) {
    OwnerQueue owner;
    GameSession session;
    Analysis analysis{session, owner.Poster(), 1};
    std::atomic<int> readings{0};
    analysis.SetClock([&] { return 5.0 * readings.fetch_add(1); });
    for (int slot = 1; slot <= 10; ++slot)
        ASSERT_TRUE(session.SetHandCard(slot, Face(slot)));
    // The empty field: the counts take seconds.
    analysis.SetThinkAhead(true);
    auto waitForReadings = [&](int n) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (readings.load() < n && std::chrono::steady_clock::now() < end) {
            owner.RunPending();
            std::this_thread::sleep_for(10ms);
        }
        return readings.load() >= n;
    };
    ASSERT_TRUE(waitForReadings(6)); // the counts ahead have run over a whole window
    ASSERT_EQ(analysis.Ahead(), Analysis::AheadState::Running);
    ASSERT_EQ(analysis.AheadSide(), kOpponent);
    ASSERT_TRUE(analysis.Start(kOpponent));
    EXPECT_FALSE(analysis.Statistics().secondsLeft);
    // Measured again once the new window has filled.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (analysis.Counting() && !analysis.Statistics().secondsLeft &&
           std::chrono::steady_clock::now() < end) {
        owner.RunPending();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(analysis.Statistics().secondsLeft || !analysis.Counting());
    analysis.Stop();
}

// A new or opened game, a take-back or a redo empties the rows and the best move at once,
// unless they lead to a position searched before.
TEST(Analysis, AReplacedPositionClearsWhatWasShown) {
    const std::function<void(GameSession&)> replacements[] = {
        [](GameSession& s) { s.TakeBack(); },
        [](GameSession& s) { s.ReplayDeal(); },
        [](GameSession& s) { s.Open(s.Save()); },
    };
    for (const auto& replace : replacements) {
        Table t(false, true);
        ASSERT_TRUE(t.analysis.Start(kPlayer));
        ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
        ASSERT_TRUE(t.analysis.Statistics().bestMove);
        ASSERT_FALSE(t.analysis.Statistics().proposalSquare == 0);
        ASSERT_NE(t.analysis.Statistics().searchBoard, Board{}); // where the search ended
        const int told = t.seen.Count(kStatsChanged);
        replace(t.session);
        if (t.session.MovesMade() == 5) // the same position, opened: what was found there
            continue;
        EXPECT_GT(t.seen.Count(kStatsChanged), told);
        const StatsView view = t.analysis.Statistics();
        EXPECT_EQ(view.cardStats, CardStats{});
        EXPECT_EQ(view.searchBoard, Board{});
        EXPECT_FALSE(view.bestMove);
        EXPECT_TRUE(view.margins.empty());
        EXPECT_TRUE(view.proposalSquare == 0);
        EXPECT_FALSE(view.advised);
    }
}

// A search that learns its total anew starts its samples anew: the games counted before
// were of another total.
TEST(TimeLeftEstimate, ANewTotalForgetsTheSamples) {
    TimeLeftEstimate estimate;
    for (int second = 0; second <= 10; ++second)
        estimate.Sample(second, 10 * second, 1000);
    ASSERT_TRUE(estimate.SecondsLeft());
    estimate.Sample(11, 110, 2000);
    EXPECT_FALSE(estimate.SecondsLeft());
    estimate.Sample(11 + TimeLeftEstimate::kWindowSeconds, 190, 2000);
    ASSERT_TRUE(estimate.SecondsLeft());
    EXPECT_NEAR(*estimate.SecondsLeft(), (2000 - 190) / 10.0 / (TimeLeftEstimate::kGrowth + 1),
                1e-9);
}

// What was found for a position is shown again at once when the game comes back to it, with no
// search started: by a take-back and a redo, by opening it, or by the move button. The results
// belong to the position under its rules: under other rules nothing stands, and the rules put
// back find them again.
TEST(KnownResults, ATakeBackAndARedoShowThemAtOnce) {
    Table t(false, true);
    ASSERT_TRUE(t.analysis.Start(kPlayer));
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Counting(); }));
    const StatsView counted = t.analysis.Statistics();
    ASSERT_NE(counted.cardStats, CardStats{});
    ASSERT_FALSE(counted.margins.empty());
    ASSERT_TRUE(counted.bestLine);
    const RuleOptions rules = t.session.Rules();
    const std::atomic<bool> never{false};
    EXPECT_EQ(counted.bestLine,
              BestLine(t.session.Records(), kPlayer, rules,
                       {counted.bestMove->slot, counted.bestMove->square}, never));

    ASSERT_TRUE(t.session.TakeBack());
    EXPECT_EQ(t.analysis.Statistics().cardStats, CardStats{}); // never searched
    EXPECT_FALSE(t.analysis.BestPlayHere());
    ASSERT_TRUE(t.session.Redo());
    // No task is run: what shows was there before the redo returned.
    StatsView view = t.analysis.Statistics();
    EXPECT_EQ(view.cardStats, counted.cardStats);
    EXPECT_EQ(view.searchBoard, counted.searchBoard);
    EXPECT_EQ(view.margins, counted.margins);
    EXPECT_EQ(view.bestMove, counted.bestMove);
    EXPECT_EQ(view.bestLine, counted.bestLine);
    EXPECT_EQ(view.searchSide, kPlayer);
    EXPECT_FALSE(view.searchRunning);
    ASSERT_TRUE(t.analysis.BestPlayHere());
    EXPECT_EQ(t.analysis.BestPlayHere()->moves, counted.margins);
    EXPECT_EQ(t.analysis.ThreadsAlive(), 0);
    // The button answers within the press, with nothing searched.
    ASSERT_TRUE(t.analysis.Start(kPlayer));
    EXPECT_FALSE(t.analysis.Running());
    EXPECT_EQ(t.analysis.ThreadsAlive(), 0);
    EXPECT_EQ(t.analysis.Statistics().advised, counted.advised);

    t.session.SetRules({.elemental = false, .same = true, .plus = false});
    EXPECT_FALSE(t.analysis.BestPlayHere());
    ASSERT_TRUE(t.session.TakeBack());
    ASSERT_TRUE(t.session.Redo());
    EXPECT_EQ(t.analysis.Statistics().cardStats, CardStats{});
    EXPECT_FALSE(t.analysis.Statistics().bestMove);
    EXPECT_FALSE(t.analysis.BestPlayHere());
    t.session.SetRules(rules);
    ASSERT_TRUE(t.analysis.BestPlayHere());
    ASSERT_TRUE(t.session.TakeBack());
    ASSERT_TRUE(t.session.Redo());
    EXPECT_EQ(t.analysis.Statistics().cardStats, counted.cardStats);
    EXPECT_EQ(t.analysis.ThreadsAlive(), 0);
}

// Searching ahead on a position whose results are known takes them: nothing runs.
TEST(KnownResults, SearchingAheadTakesThem) {
    Table t(true);
    ASSERT_TRUE(t.AheadFinished());
    ASSERT_TRUE(t.owner.RunUntil([&] { return t.analysis.ThreadsAlive() == 0; }));
    ASSERT_TRUE(t.session.PlayCard(3, 22).played());
    ASSERT_TRUE(t.session.TakeBack());
    t.owner.RunPending();
    EXPECT_EQ(t.Ahead(), Analysis::AheadState::Finished);
    EXPECT_EQ(t.analysis.AheadSide(), kOpponent);
    EXPECT_TRUE(t.analysis.BestPlayHere());
    const CardStats rows = t.Fresh(kOpponent).first;
    ASSERT_TRUE(t.analysis.Start(kOpponent));
    EXPECT_FALSE(t.analysis.Running());
    EXPECT_EQ(t.analysis.Statistics().cardStats, rows);
}

// The cache keeps the latest positions, the least recently used going first.
// The review of a game played with the search ahead takes best play of every position the
// analysis searched from the results kept, and says exactly what it says when it searches
// them all itself; a known position whose line is missing has its line worked out.
TEST(KnownResults, TheReviewTakesThemAndSaysTheSame) {
    Table t(true);
    for (auto [slot, square] : {std::pair{3, 22}, {8, 23}, {4, 31}, {9, 32}, {5, 33}}) {
        ASSERT_TRUE(t.AheadFinished());
        ASSERT_TRUE(t.session.PlayCard(slot, square).played());
    }
    ReviewInput input = ReviewInputOf(t.session.Save());
    ASSERT_EQ(input.moves.size(), 9u);
    TakeKnownBestPlay(t.analysis.Known(), input);
    ASSERT_EQ(input.known.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(input.known[i].has_value(), i >= 4) << i; // searched ahead from move 5 on

    const std::atomic<bool> never{false};
    ReviewInput unknown = input;
    unknown.known.clear();
    const GameReview searched = ReviewGame(unknown, never, {}, 1);
    EXPECT_EQ(ReviewGame(input, never, {}, 1).moves, searched.moves);
    std::size_t mistakes = 0;
    for (std::size_t i = 4; i < 9; ++i)
        if (searched.moves[i].Mistake()) {
            ++mistakes;
            input.known[i]->line.reset();
        }
    EXPECT_GT(mistakes, 0u);
    EXPECT_EQ(ReviewGame(input, never, {}, 1).moves, searched.moves);
}

TEST(KnownResults, TheCacheIsBounded) {
    ResultCache cache;
    auto input = [](int i) {
        SearchInput in;
        in.scores = {static_cast<std::uint8_t>(i % 200), static_cast<std::uint8_t>(i / 200)};
        return in;
    };
    for (std::size_t i = 0; i < ResultCache::kCapacity; ++i)
        cache.Entry(input(static_cast<int>(i))).lastBoard.moveCount = static_cast<int>(i % 9);
    EXPECT_EQ(cache.Size(), ResultCache::kCapacity);
    ASSERT_TRUE(cache.Find(input(0))); // used again: the oldest is now 1
    cache.Entry(input(1000));
    EXPECT_EQ(cache.Size(), ResultCache::kCapacity);
    EXPECT_TRUE(cache.Find(input(0)));
    EXPECT_FALSE(cache.Find(input(1)));
    EXPECT_TRUE(cache.Find(input(1000)));
    SearchInput other = input(0);
    other.side = kOpponent;
    EXPECT_FALSE(cache.Find(other));
}

// After a suggestion chosen by best play, its counts go on; best play of the position after
// the next card is searched ahead meanwhile, not after them.
TEST(KnownResults, BestPlayOfTheNewPositionDoesNotWaitForOlderCounts) {
    Table t(true);
    for (int i = 0; i < 3; ++i) // one card down: counts that take long, best play that does not
        t.session.TakeBack();
    t.analysis.SetLevel(MoveLevel::Best);
    ASSERT_TRUE(t.analysis.Start(kPlayer));
    ASSERT_TRUE(t.owner.RunUntil([&] { return !t.analysis.Running(); }));
    ASSERT_EQ(t.session.MovesMade(), 1);
    ASSERT_TRUE(t.session.PlayCard(6, 22).played()); // the player plays: the opponent's turn
    ASSERT_TRUE(
        t.owner.RunUntil([&] { return t.analysis.BestPlayHere() || !t.analysis.Counting(); }));
    // Best play takes milliseconds here, the counts of one card down far longer.
    EXPECT_TRUE(t.analysis.Counting()) << "best play came only after the older counts";
    EXPECT_EQ(t.analysis.AheadSide(), kOpponent);
    EXPECT_TRUE(t.analysis.BestPlayHere());
    t.analysis.Stop();
}

// The time left from the recent rate, taken to grow as the share left shrinks.
TEST(TimeLeftEstimate, FromTheRateOverTheLastSeconds) {
    TimeLeftEstimate estimate;
    const double window = TimeLeftEstimate::kWindowSeconds;
    const double growth = TimeLeftEstimate::kGrowth;
    estimate.Sample(0, 0, 1000);
    EXPECT_FALSE(estimate.SecondsLeft());
    // 10 games a second for a while, then 20: only the last window counts.
    for (int second = 1; second <= 20; ++second) {
        estimate.Sample(second, second <= 10 ? 10 * second : 100 + 20 * (second - 10), 1000);
        if (second < window) {
            EXPECT_FALSE(estimate.SecondsLeft()) << second;
        }
    }
    ASSERT_TRUE(estimate.SecondsLeft());
    EXPECT_NEAR(*estimate.SecondsLeft(), (1000 - 300) / 20.0 / (growth + 1), 1e-9);
    // A change of priority: the rate before it tells nothing.
    estimate.Restart();
    estimate.Sample(21, 320, 1000);
    EXPECT_FALSE(estimate.SecondsLeft());
    estimate.Sample(21 + window, 320, 1000);
    EXPECT_FALSE(estimate.SecondsLeft()); // nothing counted in the window
    estimate.Sample(22 + window, 1000, 1000);
    EXPECT_EQ(estimate.SecondsLeft(), 0.0);
}

} // namespace
} // namespace kav
