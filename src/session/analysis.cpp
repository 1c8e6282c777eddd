#include "session/analysis.h"

#include "search/thread_priority.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace kav {

using Clock = std::chrono::steady_clock;

// One search: its worker thread and what has come back from it. Everything but the atomics
// and `progress` belongs to the owner's thread. A job whose counts have arrived has had its
// thread joined.
struct Analysis::Job {
    SearchInput input;
    int side = kOpponent;
    std::uint64_t revision = 0;
    std::atomic<bool> cancel{false};
    SearchProgress progress;
    std::atomic<Clock::rep> countStarted{0}; // when the counts began (best play runs first)
    std::thread thread;
    std::optional<PerfectOutcome> bestPlay;
    std::optional<SearchOutcome> counts;

    void Join() {
        if (thread.joinable())
            thread.join();
    }
};

std::optional<MoveChoice> AdvisedMove(const Game& game, int side, const TCardStats& rows,
                                      const PerfectOutcome& bestPlay, bool strongOpponent) {
    if (side == kOpponent && strongOpponent && bestPlay.Best)
        return MoveChoice{bestPlay.Best->Slot, bestPlay.Best->Square};
    return ChooseMove(game, side, rows);
}

Analysis::Analysis(GameSession& session, PostToOwner post, int threads)
    : session_(session), post_(std::move(post)), threads_(threads) {
    session_.SetObserver(this);
}

Analysis::~Analysis() {
    session_.SetObserver(nullptr);
    life_.reset();
    std::vector<std::shared_ptr<Job>> jobs = retired_;
    jobs.push_back(user_);
    jobs.push_back(ahead_);
    for (const auto& job : jobs)
        if (job)
            job->cancel = true;
    for (const auto& job : jobs)
        if (job)
            job->Join();
}

void Analysis::Notify(unsigned changes) {
    if (observer_ && changes)
        observer_->SessionChanged(changes);
}

std::shared_ptr<Analysis::Job> Analysis::Launch(const SearchInput& input, int side,
                                                bool lowPriority) {
    auto job = std::make_shared<Job>();
    job->input = input;
    job->side = side;
    job->revision = session_.PositionRevision();
    job->progress.Start(input.Board);
    job->countStarted = Clock::now().time_since_epoch().count();
    // Tasks posted back check that the analysis is still there. They keep the job alive; the
    // owner joins its thread before letting go of it.
    const std::weak_ptr<char> life = life_;
    const std::weak_ptr<Job> weakJob = job; // the job holds the listener
    job->progress.SetRowListener([this, life, weakJob, post = post_] {
        post([this, life, weakJob] {
            const std::shared_ptr<Job> job = weakJob.lock();
            if (life.lock() && job)
                RowArrived(job);
        });
    });
    job->thread = std::thread([this, job, life, lowPriority, threads = threads_, post = post_] {
        if (lowPriority)
            LowerThisThreadsPriority();
        const PerfectOutcome bestPlay = SearchPerfect(job->input, job->cancel, nullptr, threads);
        post([this, life, job, bestPlay] {
            if (life.lock())
                BestPlayArrived(job, bestPlay);
        });
        job->countStarted = Clock::now().time_since_epoch().count();
        const SearchOutcome counts = Search(job->input, job->cancel, &job->progress, threads);
        // The job's last task: every earlier one has run when it runs.
        post([this, life, job, counts] {
            if (life.lock())
                CountsArrived(job, counts);
        });
    });
    return job;
}

void Analysis::BestPlayArrived(const std::shared_ptr<Job>& job, const PerfectOutcome& outcome) {
    job->bestPlay = outcome;
    if (job == user_ && !outcome.Cancelled) {
        ShowBestPlay(outcome);
        Notify(kStatsChanged);
    }
}

void Analysis::ShowBestPlay(const PerfectOutcome& outcome) {
    bestPlay_ = outcome;
    bestMoveCard_ =
        outcome.Best
            ? ProposalFor(session_.Records(), {outcome.Best->Slot, outcome.Best->Square}).Card
            : "";
}

void Analysis::RowArrived(const std::shared_ptr<Job>& job) {
    if (job == user_ && !job->counts)
        Notify(kStatsChanged);
}

void Analysis::CountsArrived(const std::shared_ptr<Job>& job, const SearchOutcome& outcome) {
    job->counts = outcome;
    job->Join(); // its thread has posted its last task: it is ending
    if (job == user_)
        Finish();
    else if (job != ahead_)
        std::erase(retired_, job); // an ahead search finished is kept for the press
}

void Analysis::Finish() {
    const std::shared_ptr<Job> job = user_;
    const SearchOutcome& outcome = *job->counts;
    TCardStats completed;
    TBoard lastBoard;
    job->progress.Read(lastBoard, completed);
    if (outcome.Cancelled) { // stopped by the user, or dropped as the table closes
        user_.reset();
        if (std::exchange(stopRequested_, false)) {
            rows_ = outcome.CardStats;
            lastBoard_ = lastBoard;
            session_.EndSearch();
            Notify(kStatsChanged | kSearchEnded);
        }
        return;
    }
    rows_ = outcome.CardStats;
    lastBoard_ = lastBoard;
    const Game& game = session_.Records();
    const std::optional<MoveChoice> choice =
        AdvisedMove(game, job->side, rows_, bestPlay_, strongOpponent_);
    if (job->side == kPlayer) {
        if (choice)
            proposal_ = ProposalFor(game, *choice);
        user_.reset();
        session_.EndSearch();
        Notify(kStatsChanged | kSearchEnded);
        return;
    }
    // The computer's card takes the road of a dragged one, end of the game included, while
    // the session is still locked: the rows are out first, the lock goes after the card.
    Notify(kStatsChanged);
    if (choice)
        session_.PlayComputerCard(choice->Slot, choice->Square);
    if (user_ == job)
        user_.reset();
    session_.EndSearch();
    Notify(kStatsChanged | kSearchEnded);
}

bool Analysis::Start(int side) {
    if (user_ || session_.SearchRunning())
        return false;
    const std::uint64_t revision = session_.PositionRevision();
    const bool takeOver = ahead_ && ahead_->side == side && ahead_->revision == revision;
    // The session checks that every slot holds a card, the field is not full and the side
    // still has a card; otherwise the press does nothing.
    const std::optional<SearchInput> input = session_.StartSearch(side);
    if (!input)
        return false;
    userSearched_ = std::pair{revision, side};
    stopRequested_ = false;
    side_ = side;
    rows_ = {};
    bestPlay_ = {};
    bestMoveCard_.clear();
    proposal_.Text.clear();
    proposal_.Cell.clear();
    if (side == kPlayer)
        proposal_.Card.clear();
    if (!takeOver) {
        DropAhead();
        user_ = Launch(*input, side, /*lowPriority=*/false);
        Notify(kStatsChanged);
        return true;
    }
    // The search ahead becomes this press's search: what it has found so far is taken at
    // once, the rest arrives as from a search started here.
    user_ = std::move(ahead_);
    if (!user_->counts)
        RaiseLoweredThreads(); // the user waits for it now
    Notify(kStatsChanged);
    if (user_->bestPlay && !user_->bestPlay->Cancelled) {
        ShowBestPlay(*user_->bestPlay);
        Notify(kStatsChanged);
    }
    if (user_->counts)
        Finish();
    return true;
}

void Analysis::Stop() {
    if (!user_ || user_->counts)
        return;
    stopRequested_ = true;
    user_->cancel = true;
}

void Analysis::CancelAll() {
    thinkAhead_ = false; // nothing more is started ahead
    if (user_)
        user_->cancel = true;
    stopRequested_ = false;
    DropAhead();
}

void Analysis::Retire(std::shared_ptr<Job> job) {
    if (job->counts)
        return; // its thread has ended
    job->cancel = true;
    retired_.push_back(std::move(job));
}

void Analysis::DropAhead() {
    if (ahead_)
        Retire(std::exchange(ahead_, nullptr));
}

void Analysis::SetThinkAhead(bool on) {
    thinkAhead_ = on;
    if (on)
        ScheduleAhead();
    else
        DropAhead();
}

// The search ahead starts on the next turn of the owner's loop: one start for the several
// changes of one gesture.
void Analysis::ScheduleAhead() {
    if (aheadScheduled_ || !thinkAhead_)
        return;
    aheadScheduled_ = true;
    const std::weak_ptr<char> life = life_;
    post_([this, life] {
        if (!life.lock())
            return;
        aheadScheduled_ = false;
        StartAhead();
    });
}

void Analysis::StartAhead() {
    if (!thinkAhead_ || user_ || session_.SearchRunning())
        return;
    const int side = session_.NextSide();
    const std::uint64_t revision = session_.PositionRevision();
    if (ahead_ && ahead_->revision == revision && ahead_->side == side)
        return;
    if (userSearched_ == std::pair{revision, side})
        return; // searched (or stopped) by the user just now
    DropAhead();
    const std::optional<SearchInput> input = session_.SearchInputFor(side);
    if (!input)
        return;
    ahead_ = Launch(*input, side, /*lowPriority=*/true);
}

Analysis::AheadState Analysis::Ahead() const {
    if (!ahead_)
        return AheadState::None;
    return ahead_->counts ? AheadState::Finished : AheadState::Running;
}

int Analysis::AheadSide() const {
    return ahead_ ? ahead_->side : kOpponent;
}

int Analysis::ThreadsAlive() const {
    int alive = static_cast<int>(retired_.size());
    for (const Job* job : {user_.get(), ahead_.get()})
        if (job && !job->counts)
            ++alive;
    return alive;
}

void Analysis::SessionChanged(unsigned changes) {
    if (changes & (kCardsChanged | kRulesChanged))
        DropAhead();
    if ((changes & (kCardsChanged | kRulesChanged | kHistoryChanged)) && !session_.SearchRunning())
        ScheduleAhead();
    Notify(changes);
}

StatsView Analysis::Statistics() const {
    StatsView view;
    if (user_ && !user_->counts) {
        user_->progress.Read(view.SearchBoard, view.CardStats);
        view.GamesCounted = user_->progress.GamesCounted();
        view.GamesTotal = user_->progress.GamesTotal();
        const Clock::time_point started{Clock::duration{user_->countStarted.load()}};
        view.SecondsRunning = std::chrono::duration<double>(Clock::now() - started).count();
    } else {
        view.CardStats = rows_;
        view.SearchBoard = lastBoard_;
    }
    view.SearchRunning = session_.SearchRunning();
    view.ProposalCell = proposal_.Cell;
    view.ProposalCard = proposal_.Card;
    view.SearchSide = side_;
    view.Margins = bestPlay_.Moves;
    view.BestMove = bestPlay_.Best;
    view.BestMoveCard = bestMoveCard_;
    return view;
}

} // namespace kav
