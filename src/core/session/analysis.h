#pragma once
// The searches of one table: the computer move and the suggestion the user asks for, the
// search done ahead while the user thinks, and what the statistics window shows of them.
//
// A search runs on a worker thread of its own: first best play (quick), then the counts. What
// the worker finds comes back through `post`, which runs a task on the owner's thread (the
// one that made the analysis and calls everything here). The analysis watches the session
// (it is the session's observer, and forwards every change to its own observer), locks it
// until the move of a search the user asked for is chosen, and lays the computer's card.
//
// The move: by the computer's level (MoveLevel, AdviseMove); by default the counts' choice,
// once the counts are done. A level that chooses by best play moves as soon as best play is
// done; the counts then go on filling the statistics rows, the table free again, until they
// end or are stopped. The practice levels choose the computer's moves only: the suggestion
// then is the counts' choice.
//
// Finished results are kept per position (ResultCache): coming back to a position by any
// road (take-back, redo, a jump in the move list or the review) shows them at once, and the
// search ahead and the move buttons take them instead of searching again.
//
// Searching ahead: whenever the position changes, the search for the side whose turn it is
// starts at the lowest priority (never for a position and side the user has just searched).
// The move button of that side on the same position takes it over: its finished result at
// once, or the running search at normal priority. Any change of the cards, the field or the
// rules drops it.

#include "search/advice.h"
#include "search/engine.h"
#include "search/perfect.h"
#include "session/game_review.h"
#include "session/game_session.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kav {

// Runs a task later on the owner's thread, tasks in the order posted; callable from any
// thread.
using PostToOwner = std::function<void(std::function<void()>)>;

// The time a count search still needs, from the rate at which it has counted games over the
// last seconds (after the last change of its priority). The search speeds up as it goes:
// later first moves find more of their positions in the memo. Taking the rate to grow as
// 1 / (share left)^k from its present value gives (games left / rate) / (k + 1); k = 1.1 keeps
// the estimate within a factor of 1.5 on the empty-field benchmark position (the README gives
// the figures).
class TimeLeftEstimate {
  public:
    static constexpr double kWindowSeconds = 8;
    static constexpr double kGrowth = 1.1;

    // Forgets the samples so far: the search's priority changed.
    void Restart() { samples_.clear(); }
    // The games counted by `seconds` on any steady clock, of `total`.
    void Sample(double seconds, std::uint64_t counted, std::uint64_t total);
    // Nothing until the samples span the whole window, or when no game was counted in it.
    std::optional<double> SecondsLeft() const;

  private:
    std::deque<std::pair<double, std::uint64_t>> samples_;
    std::uint64_t total_ = 0;
};

// What the statistics window shows of the searches.
struct StatsView {
    CardStats cardStats{}; // rows of the side searched last (while it runs: those completed)
    Board searchBoard{};   // the position the running search examines (live view)
    bool searchRunning = false;
    // While a search runs: finished games counted so far, games it counts in all (0 until
    // known) and the time it still needs, when that can be told.
    std::uint64_t gamesCounted = 0;
    std::uint64_t gamesTotal = 0;
    std::optional<double> secondsLeft;
    // The suggestion, worded by the window in its language: its square code (0 when none
    // stands) and the suggested card's name.
    int proposalSquare = 0;
    std::string proposalCard;

    // Best play of the last search, from the side that was to move (searchSide): every first
    // move's margin and the best move, none until the best-play search is done.
    int searchSide = kPlayer;
    std::vector<PerfectMove> margins;
    std::optional<PerfectMove> bestMove;
    std::string bestMoveCard; // the best move's card, named as the hand stood at the search
    // The moves after the best move to the end of the game under best play (BestLine), each
    // with its card's name as the hands stood at the search; none where no line finishes.
    std::optional<std::vector<MoveChoice>> bestLine;
    std::vector<std::string> bestLineCards;
    // The move the search chose (suggested or played), once chosen.
    std::optional<MoveChoice> advised;
    // The row (0..4) that shows the advised move's own square and counts instead of the
    // square the counts keep for its card; -1 when every row is the counts' own.
    int advisedRow = -1;
};

// What the searches of one position and side found, kept while the program runs so that a
// position met again shows its results at once: best play with its line, and the counts.
// Results only (no search tables); either part may be missing (a search stopped early).
struct KnownResults {
    SearchInput input; // the position, its rules and the side searched
    std::optional<PerfectOutcome> bestPlay;
    std::optional<std::vector<MoveChoice>> bestLine;
    std::optional<SearchOutcome> counts;
    Board lastBoard{}; // the last position the counts examined (the live view's last picture)

    bool Complete() const { return bestPlay && counts; }
};

// The results of the latest positions searched, the least recently used going first once
// kCapacity are kept. Positions are told apart by everything a search reads (board, hands,
// scores, rules, side), so a change of the rules or of a card simply leads elsewhere.
class ResultCache {
  public:
    static constexpr std::size_t kCapacity = 256;

    // The entry for `input`, made most recently used; null when there is none.
    const KnownResults* Find(const SearchInput& input) const;
    // The entry for `input`, made if missing (the oldest entry going when the cache is full).
    KnownResults& Entry(const SearchInput& input);
    std::size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

  private:
    mutable std::list<KnownResults> entries_; // most recently used first
};

// Best play the cache holds for the positions before the moves of `input`'s game, put in
// `input.known` for the review to take instead of searching them again.
void TakeKnownBestPlay(const ResultCache& cache, ReviewInput& input);

class Analysis : public SessionObserver {
  public:
    // `threads` 0: every hardware thread, for each search.
    Analysis(GameSession& session, PostToOwner post, int threads = 0);
    // Cancels every search and waits for their threads (each stops within ~100 ms).
    ~Analysis() override;
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    void SetObserver(SessionObserver* observer) { observer_ = observer; }

    // How the computer's move is chosen; the suggestion follows it at Count and Best, and is
    // the counts' choice at the practice levels. The practice levels draw from `seed`'s
    // sequence (by default a random one).
    void SetLevel(MoveLevel level) { level_ = level; }
    MoveLevel Level() const { return level_; }
    void SetSeed(std::uint64_t seed) { seed_ = seed; }
    // The clock the time left is measured by, in seconds (by default a steady clock); read
    // on the searches' threads. Set before the first search.
    void SetClock(std::function<double()> seconds) { clock_ = std::move(seconds); }
    // Searching ahead; off drops the search under way.
    void SetThinkAhead(bool on);
    bool ThinkAhead() const { return thinkAhead_; }

    // The move buttons: the search for `side` (kOpponent: the computer's move, laid when it
    // is found; kPlayer: the suggestion). Refused (false) while a search the user asked for
    // runs, or when the session has nothing to search for `side`.
    bool Start(int side);
    // Stops the search the user asked for: nothing is played or suggested unless it was
    // already, and the rows it completed are kept.
    void Stop();
    // A search the user asked for has not chosen its move yet (the session is locked).
    bool Running() const { return session_.SearchRunning(); }
    // The counts of the search the user asked for are still running (Running(), or going on
    // after the move was chosen by best play).
    bool Counting() const;
    // Drops every search without a word (the table is closing): nothing more is reported.
    void CancelAll();

    enum class AheadState { None, Running, Finished };
    AheadState Ahead() const;
    int AheadSide() const; // the side searched ahead (meaningful unless None)
    // Searches whose threads have not ended yet, dropped ones included.
    int ThreadsAlive() const;

    // What the statistics window shows: the rows of the last search (while one runs, the rows
    // it has completed and the position it examines; the row of the advised move showing
    // that move), the suggestion and best play with its line. Cleared
    // when the position is replaced (new or opened game, take-back, redo).
    StatsView Statistics() const;

    // Best play of the present position for the side whose turn it is, once a search has
    // found it (the search ahead, or the user's own search of this very position); null
    // until then.
    const PerfectOutcome* BestPlayHere() const;
    // The count rows of the present position for the side whose turn it is, once a search
    // counted them to the end (kept in the results cache); null until then.
    const CardStats* CountsHere() const;
    // The suggested move when it stands for the present position.
    std::optional<MoveChoice> SuggestionHere() const;

    void SessionChanged(unsigned changes) override;

    // The results kept of the positions searched so far.
    const ResultCache& Known() const { return known_; }

  private:
    struct Job;

    // A search of `input` on a thread of its own; with `known` best play, only the counts run.
    // A search ahead (`lowPriority`) finds best play at the normal priority, which is quick,
    // and lowers its priority for the counts.
    std::shared_ptr<Job> Launch(const SearchInput& input, int side, bool lowPriority,
                                const KnownResults* known = nullptr);
    // A search whose results were all known already: nothing runs.
    std::shared_ptr<Job> Finished(const KnownResults& known, int side);
    // Shows what is known of the present position (after a take-back, a redo or any jump).
    void ShowKnown();
    void BestPlayArrived(const std::shared_ptr<Job>& job, const PerfectOutcome& outcome);
    void RowArrived(const std::shared_ptr<Job>& job);
    void CountsArrived(const std::shared_ptr<Job>& job, const SearchOutcome& outcome);
    void ShowBestPlay(const PerfectOutcome& outcome,
                      const std::optional<std::vector<MoveChoice>>& line);
    MoveLevel LevelFor(int side) const;
    // The user's search has what its move needs: suggest or play it, unlock.
    void Decide();
    void ClearShown();
    void Retire(std::shared_ptr<Job> job);
    void DropAhead();
    void ScheduleAhead();
    void StartAhead();
    void Notify(unsigned changes);

    GameSession& session_;
    PostToOwner post_;
    int threads_;
    SessionObserver* observer_ = nullptr;
    // Tasks posted by workers check it: they do nothing once the analysis is gone.
    std::shared_ptr<char> life_ = std::make_shared<char>();

    std::function<double()> clock_;
    MoveLevel level_ = MoveLevel::Count;
    std::uint64_t seed_;
    bool thinkAhead_ = false;

    std::shared_ptr<Job> user_;                 // the search the user asked for
    bool decided_ = false;                      // its move is chosen (the session unlocked)
    std::shared_ptr<Job> ahead_;                // the search ahead
    std::vector<std::shared_ptr<Job>> retired_; // cancelled, their threads still ending
    bool stopRequested_ = false;
    bool aheadScheduled_ = false;
    // The position and side the user's last search looked at: not searched again ahead.
    std::optional<std::pair<std::uint64_t, int>> userSearched_;

    // What stands when no search runs.
    int side_ = kOpponent;
    std::uint64_t revision_ = 0; // of the position searched
    CardStats rows_{};
    std::vector<FirstMoveTally> firstMoves_;
    Board lastBoard_{};
    Proposal proposal_;
    PerfectOutcome bestPlay_;
    std::string bestMoveCard_;
    std::optional<std::vector<MoveChoice>> bestLine_;
    std::vector<std::string> bestLineCards_;
    std::optional<MoveChoice> advised_;

    ResultCache known_;
};

} // namespace kav
