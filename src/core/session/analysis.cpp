#include "session/analysis.h"

#include "rules/play.h"
#include "search/thread_priority.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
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
    // Sampled on the job's thread every quarter second while the counts run.
    mutable std::mutex timeMutex;
    TimeLeftEstimate timeLeft;
    std::thread thread;
    std::optional<PerfectOutcome> bestPlay;
    std::optional<std::vector<MoveChoice>> bestLine;
    std::optional<SearchOutcome> counts;

    std::function<double()> clock; // seconds
    void SampleTimeLeft() {
        const double now = clock();
        std::lock_guard lock(timeMutex);
        timeLeft.Sample(now, progress.GamesCounted(), progress.GamesTotal());
    }
    void RestartTimeLeft() {
        std::lock_guard lock(timeMutex);
        timeLeft.Restart();
    }
    std::optional<double> SecondsLeft() const {
        std::lock_guard lock(timeMutex);
        return timeLeft.SecondsLeft();
    }

    void Join() {
        if (thread.joinable())
            thread.join();
    }
};

void TimeLeftEstimate::Sample(double seconds, std::uint64_t counted, std::uint64_t total) {
    if (total_ != total)
        samples_.clear();
    total_ = total;
    samples_.emplace_back(seconds, counted);
    // Keep the newest sample at least a window old: it is where the rate is measured from.
    while (samples_.size() > 2 && samples_[1].first <= seconds - kWindowSeconds)
        samples_.pop_front();
}

std::optional<double> TimeLeftEstimate::SecondsLeft() const {
    if (samples_.size() < 2 || total_ == 0)
        return std::nullopt;
    const auto [from, countedFrom] = samples_.front();
    const auto [to, counted] = samples_.back();
    if (to - from < kWindowSeconds || counted <= countedFrom)
        return std::nullopt;
    if (counted >= total_)
        return 0.0;
    const double rate = static_cast<double>(counted - countedFrom) / (to - from);
    return static_cast<double>(total_ - counted) / rate / (kGrowth + 1);
}

namespace {

bool SameSearch(const SearchInput& a, const SearchInput& b) {
    return a.side == b.side && a.rules == b.rules && a.scores == b.scores && a.board == b.board &&
           a.playerHand == b.playerHand && a.opponentHand == b.opponentHand;
}

} // namespace

const KnownResults* ResultCache::Find(const SearchInput& input) const {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (SameSearch(it->input, input)) {
            entries_.splice(entries_.begin(), entries_, it);
            return &entries_.front();
        }
    }
    return nullptr;
}

void TakeKnownBestPlay(const ResultCache& cache, ReviewInput& input) {
    input.known.assign(input.moves.size(), std::nullopt);
    Game game = input.start;
    for (std::size_t i = 0; i < input.moves.size(); ++i) {
        const MoveChoice& move = input.moves[i];
        if (CheckPlay(game, move.slot, move.square) != PlayRefusal::None)
            break;
        const int side = SlotOwner(move.slot);
        if (CanSearch(game, side))
            if (const KnownResults* known = cache.Find(MakeSearchInput(game, side, input.rules));
                known && known->bestPlay && known->bestPlay->searched &&
                !known->bestPlay->cancelled)
                input.known[i] = KnownBestPlay{*known->bestPlay, known->bestLine};
        PlayCard(game, move.slot, move.square, input.rules);
    }
}

KnownResults& ResultCache::Entry(const SearchInput& input) {
    if (Find(input))
        return entries_.front();
    if (entries_.size() >= kCapacity)
        entries_.pop_back();
    entries_.emplace_front();
    entries_.front().input = input;
    return entries_.front();
}

Analysis::Analysis(GameSession& session, PostToOwner post, int threads)
    : session_(session), post_(std::move(post)), threads_(threads), seed_(std::random_device{}()) {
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

std::shared_ptr<Analysis::Job> Analysis::Finished(const KnownResults& known, int side) {
    auto job = std::make_shared<Job>();
    job->input = known.input;
    job->side = side;
    job->revision = session_.PositionRevision();
    job->progress.Start(known.lastBoard);
    job->bestPlay = known.bestPlay;
    job->bestLine = known.bestLine;
    job->counts = known.counts;
    return job;
}

std::shared_ptr<Analysis::Job> Analysis::Launch(const SearchInput& input, int side,
                                                bool lowPriority, const KnownResults* known) {
    auto job = std::make_shared<Job>();
    job->input = input;
    job->side = side;
    job->revision = session_.PositionRevision();
    job->clock = clock_ ? clock_ : [] {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    };
    job->progress.Start(input.board);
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
    std::optional<PerfectOutcome> knownBestPlay;
    std::optional<std::vector<MoveChoice>> knownLine;
    if (known && known->bestPlay) {
        knownBestPlay = known->bestPlay;
        knownLine = known->bestLine;
    }
    job->thread = std::thread(
        [this, job, life, lowPriority, threads = threads_, post = post_, knownBestPlay, knownLine] {
            // Best play first, at the priority the user's gestures have: it is what the table
            // shows (margins), and it must not wait behind counts running elsewhere.
            PerfectOutcome bestPlay;
            std::optional<std::vector<MoveChoice>> line;
            if (knownBestPlay) {
                bestPlay = *knownBestPlay;
                line = knownLine;
            } else {
                // The line behind the best move is read off what the search proved.
                PerfectSearcher searcher;
                bestPlay = searcher.Search(job->input, job->cancel, {nullptr, threads, true});
                line = bestPlay.line;
            }
            if (lowPriority)
                LowerThisThreadsPriority();
            post([this, life, job, bestPlay, line] {
                if (life.lock()) {
                    job->bestLine = line;
                    BestPlayArrived(job, bestPlay);
                }
            });
            std::mutex sampling;
            std::condition_variable countsEnded;
            bool ended = false;
            std::thread sampler([&] {
                std::unique_lock lock(sampling);
                while (!countsEnded.wait_for(lock, std::chrono::milliseconds(250),
                                             [&] { return ended; }))
                    job->SampleTimeLeft();
            });
            const SearchOutcome counts = Search(job->input, job->cancel, &job->progress, threads);
            {
                std::lock_guard lock(sampling);
                ended = true;
            }
            countsEnded.notify_one();
            sampler.join();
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
    if (outcome.searched && !outcome.cancelled) {
        KnownResults& known = known_.Entry(job->input);
        known.bestPlay = outcome;
        known.bestLine = job->bestLine;
    }
    if (job == ahead_ && !outcome.cancelled)
        Notify(kBestPlayKnown);
    if (job != user_ || outcome.cancelled)
        return;
    ShowBestPlay(outcome, job->bestLine);
    Notify(kStatsChanged);
    if (ChoosesByBestPlay(LevelFor(job->side)) && outcome.best && outcome.best->margin && !decided_)
        Decide();
}

MoveLevel Analysis::LevelFor(int side) const {
    return side == kOpponent || SuggestsMoves(level_) ? level_ : MoveLevel::Count;
}

void Analysis::ShowBestPlay(const PerfectOutcome& outcome,
                            const std::optional<std::vector<MoveChoice>>& line) {
    bestPlay_ = outcome;
    bestLine_ = line;
    bestLineCards_.clear();
    if (line)
        for (const MoveChoice& m : *line)
            bestLineCards_.push_back(session_.Records().Slot(m.slot).name.str());
    bestMoveCard_ =
        outcome.best
            ? ProposalFor(session_.Records(), {outcome.best->slot, outcome.best->square}).card
            : "";
}

void Analysis::RowArrived(const std::shared_ptr<Job>& job) {
    if (job == user_ && !job->counts)
        Notify(kStatsChanged);
}

void Analysis::CountsArrived(const std::shared_ptr<Job>& job, const SearchOutcome& outcome) {
    job->counts = outcome;
    job->Join(); // its thread has posted its last task: it is ending
    if (outcome.searched && !outcome.cancelled) {
        KnownResults& known = known_.Entry(job->input);
        if (!known.counts) {
            known.counts = outcome;
            CardStats completed;
            job->progress.Read(known.lastBoard, completed);
        }
    }
    if (job != user_) {
        if (job != ahead_)
            std::erase(retired_, job); // an ahead search finished is kept for the press
        return;
    }
    CardStats completed;
    job->progress.Read(lastBoard_, completed);
    rows_ = outcome.cardStats; // all rows, or those completed before a stop
    firstMoves_ = outcome.firstMoves;
    if (decided_) { // counts going on after the move: their rows are all that was left
        user_.reset();
        Notify(kStatsChanged);
        ScheduleAhead();
        return;
    }
    if (outcome.cancelled) { // stopped by the user, or dropped as the table closes
        user_.reset();
        if (std::exchange(stopRequested_, false)) {
            session_.EndSearch();
            Notify(kStatsChanged | kSearchEnded);
        }
        return;
    }
    Decide();
}

void Analysis::Decide() {
    const std::shared_ptr<Job> job = user_;
    decided_ = true;
    const bool countsDone = job->counts && !job->counts->cancelled;
    if (countsDone)
        user_.reset();
    const Game& game = session_.Records();
    advised_ =
        AdviseMove(LevelFor(job->side), game, job->side, rows_, countsDone, bestPlay_, seed_);
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull; // the next draw
    if (job->side == kPlayer) {
        if (advised_)
            proposal_ = ProposalFor(game, *advised_);
        session_.EndSearch();
        Notify(kStatsChanged | kSearchEnded);
        return;
    }
    // The computer's card takes the road of a dragged one, end of the game included, while
    // the session is still locked: the rows are out first, the lock goes after the card.
    Notify(kStatsChanged);
    if (advised_)
        session_.PlayComputerCard(advised_->slot, advised_->square);
    session_.EndSearch();
    Notify(kStatsChanged | kSearchEnded);
}

void Analysis::ClearShown() {
    rows_ = {};
    firstMoves_.clear();
    lastBoard_ = {};
    proposal_ = {};
    bestPlay_ = {};
    bestMoveCard_.clear();
    bestLine_.reset();
    bestLineCards_.clear();
    advised_.reset();
}

bool Analysis::Start(int side) {
    if (session_.SearchRunning())
        return false;
    const std::uint64_t revision = session_.PositionRevision();
    const bool takeOver = ahead_ && ahead_->side == side && ahead_->revision == revision;
    // The session checks that every slot holds a card, the field is not full and the side
    // still has a card; otherwise the press does nothing.
    const std::optional<SearchInput> input = session_.StartSearch(side);
    if (!input)
        return false;
    if (user_) // the counts of an earlier search, going on after its move
        Retire(std::exchange(user_, nullptr));
    userSearched_ = std::pair{revision, side};
    stopRequested_ = false;
    decided_ = false;
    side_ = side;
    revision_ = revision;
    ClearShown();
    const KnownResults* known = takeOver ? nullptr : known_.Find(*input);
    if (!takeOver && !(known && known->Complete())) {
        DropAhead();
        user_ = Launch(*input, side, /*lowPriority=*/false, known);
        Notify(kStatsChanged);
        return true;
    }
    // The search ahead, or what is known of this position, becomes this press's search: what
    // it has found so far is taken at once, the rest arrives as from a search started here.
    if (takeOver) {
        user_ = std::move(ahead_);
    } else {
        DropAhead();
        user_ = Finished(*known, side);
    }
    if (!user_->counts) {
        RaiseLoweredThreads(); // the user waits for it now
        user_->RestartTimeLeft();
    }
    Notify(kStatsChanged);
    const std::shared_ptr<Job> job = user_;
    if (job->counts) { // the rows first: a choice by best play may weigh their wins
        CardStats completed;
        job->progress.Read(lastBoard_, completed);
        rows_ = job->counts->cardStats;
        firstMoves_ = job->counts->firstMoves;
    }
    if (job->bestPlay)
        BestPlayArrived(job, *job->bestPlay);
    if (job->counts && !decided_)
        CountsArrived(job, *job->counts);
    return true;
}

void Analysis::Stop() {
    if (!Counting())
        return;
    stopRequested_ = !decided_;
    user_->cancel = true;
}

bool Analysis::Counting() const {
    return user_ && !user_->counts;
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
    // Counts going on after a move chosen by best play do not hold it back: best play of the
    // new position must not wait for them.
    if (!thinkAhead_ || (user_ && !decided_) || session_.SearchRunning())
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
    const KnownResults* known = known_.Find(*input);
    if (known && known->Complete()) {
        ahead_ = Finished(*known, side);
        Notify(kBestPlayKnown);
        return;
    }
    ahead_ = Launch(*input, side, /*lowPriority=*/true, known);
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
    if (changes & kPositionReplaced) {
        // What was found for the old position goes at once, counts still going on included.
        if (user_ && decided_)
            Retire(std::exchange(user_, nullptr));
        ClearShown();
        ShowKnown();
        changes |= kStatsChanged;
    }
    if ((changes & (kCardsChanged | kRulesChanged | kHistoryChanged)) && !session_.SearchRunning())
        ScheduleAhead();
    Notify(changes);
}

void Analysis::ShowKnown() {
    // The side whose turn it is first, else the other side's results.
    const int next = session_.NextSide();
    for (int side : {next, 1 - next}) {
        const std::optional<SearchInput> input = session_.SearchInputFor(side);
        const KnownResults* known = input ? known_.Find(*input) : nullptr;
        if (!known || (!known->bestPlay && !known->counts))
            continue;
        side_ = side;
        revision_ = session_.PositionRevision();
        if (known->counts) {
            rows_ = known->counts->cardStats;
            firstMoves_ = known->counts->firstMoves;
            lastBoard_ = known->lastBoard;
        }
        if (known->bestPlay)
            ShowBestPlay(*known->bestPlay, known->bestLine);
        return;
    }
}

const PerfectOutcome* Analysis::BestPlayHere() const {
    const int side = session_.NextSide();
    const std::uint64_t revision = session_.PositionRevision();
    if (ahead_ && ahead_->side == side && ahead_->revision == revision && ahead_->bestPlay &&
        !ahead_->bestPlay->cancelled)
        return &*ahead_->bestPlay;
    if (side_ == side && revision_ == revision && bestPlay_.searched)
        return &bestPlay_;
    // Reached again by another road: what was found here before.
    if (const std::optional<SearchInput> input = session_.SearchInputFor(side))
        if (const KnownResults* known = known_.Find(*input); known && known->bestPlay)
            return &*known->bestPlay;
    return nullptr;
}

const CardStats* Analysis::CountsHere() const {
    const std::optional<SearchInput> input = session_.SearchInputFor(session_.NextSide());
    const KnownResults* known = input ? known_.Find(*input) : nullptr;
    if (!known || !known->counts || known->counts->cancelled)
        return nullptr;
    return &known->counts->cardStats;
}

std::optional<MoveChoice> Analysis::SuggestionHere() const {
    if (side_ != kPlayer || revision_ != session_.PositionRevision() || !advised_ ||
        proposal_.square == 0)
        return std::nullopt;
    return advised_;
}

StatsView Analysis::Statistics() const {
    StatsView view;
    view.searchRunning = Counting();
    if (view.searchRunning) {
        user_->progress.Read(view.searchBoard, view.cardStats);
        view.gamesCounted = user_->progress.GamesCounted();
        view.gamesTotal = user_->progress.GamesTotal();
        view.secondsLeft = user_->SecondsLeft();
    } else {
        view.cardStats = rows_;
        view.searchBoard = lastBoard_;
    }
    if (advised_) { // the advised card's row shows the advised square, once it is counted
        const int row = (advised_->slot - 1) % 5;
        for (const FirstMoveTally& m : firstMoves_)
            if (m.slot == advised_->slot && static_cast<int>(m.tally.move) == advised_->square &&
                view.cardStats[row].move != m.tally.move) {
                view.cardStats[row] = m.tally;
                view.advisedRow = row;
            }
    }
    view.proposalSquare = proposal_.square;
    view.proposalCard = proposal_.card;
    view.searchSide = side_;
    view.margins = bestPlay_.moves;
    view.bestMove = bestPlay_.best;
    view.bestMoveCard = bestMoveCard_;
    view.bestLine = bestLine_;
    view.bestLineCards = bestLineCards_;
    view.advised = advised_;
    return view;
}

} // namespace kav
