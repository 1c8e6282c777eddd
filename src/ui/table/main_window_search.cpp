// The computer move and the suggestion: the two move buttons of the table, and what the
// statistics window reads while and after they search.

#include "search/thread_priority.h"
#include "stats/statistics_window.h"
#include "table/main_window.h"
#include "table/search_runner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace kav {

void MainWindow::OnComputerMoveClicked() {
    StartSearch(kOpponent);
}

void MainWindow::OnSuggestionClicked() {
    StartSearch(kPlayer);
}

void MainWindow::StartSearch(int side) {
    if (runner_->Running())
        return;
    const std::uint64_t revision = session_.PositionRevision();
    const bool takePonder = ponderRunner_ && ponderSide_ == side && ponderRevision_ == revision;
    // The session checks that every slot holds a card, the field is not full and the side
    // still has a card; otherwise the press does nothing.
    const std::optional<SearchInput> input = session_.StartSearch(side);
    if (!input)
        return;
    userSearched_ = std::pair{revision, side};
    SetSearchLock(true);
    stopRequested_ = false;
    if (takePonder) {
        // The background search becomes this press's search: what it has found so far is
        // delivered now, the rest arrives as from a search started here.
        SearchRunner* idle = std::exchange(runner_, std::exchange(ponderRunner_, nullptr));
        delete idle;
        if (runner_->Running())
            RaiseLoweredThreads(); // the user waits for it now
        const std::optional<PerfectOutcome> bestPlay = std::exchange(ponderBestPlay_, {});
        const std::optional<SearchOutcome> outcome = std::exchange(ponderOutcome_, {});
        if (bestPlay)
            OnBestPlayFinished(*bestPlay);
        if (outcome)
            OnSearchFinished(*outcome);
        return;
    }
    CancelPonder();
    // On a worker thread; OnSearchFinished continues on this thread.
    runner_->Start(*input, settings_.searchThreads);
}

MainWindow::PonderState MainWindow::Ponder() const {
    if (!ponderRunner_)
        return PonderState::None;
    return ponderOutcome_ ? PonderState::Finished : PonderState::Running;
}

SearchRunner* MainWindow::MakeRunner() {
    auto* runner = new SearchRunner(this);
    connect(runner, &SearchRunner::BestPlayFinished, this,
            [this, runner](const PerfectOutcome& outcome) {
                if (runner == runner_)
                    OnBestPlayFinished(outcome);
                else if (runner == ponderRunner_)
                    ponderBestPlay_ = outcome;
            });
    connect(runner, &SearchRunner::Finished, this, [this, runner](const SearchOutcome& outcome) {
        if (runner == runner_)
            OnSearchFinished(outcome);
        else if (runner == ponderRunner_)
            ponderOutcome_ = outcome;
        else
            runner->deleteLater(); // retired: its thread has ended
    });
    return runner;
}

void MainWindow::RetireRunner(SearchRunner* runner) {
    if (runner->Running())
        runner->Cancel(); // deleted when its Finished arrives
    else
        delete runner;
}

void MainWindow::CancelPonder() {
    if (!ponderRunner_)
        return;
    RetireRunner(std::exchange(ponderRunner_, nullptr));
    ponderBestPlay_.reset();
    ponderOutcome_.reset();
}

void MainWindow::SchedulePonder() {
    if (ponderScheduled_ || !ponderAction_ || !ponderAction_->isChecked())
        return;
    ponderScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        ponderScheduled_ = false;
        StartPonder();
    });
}

void MainWindow::StartPonder() {
    if (!ponderAction_->isChecked() || locked_ || session_.SearchRunning())
        return;
    const int side = session_.NextSide();
    const std::uint64_t revision = session_.PositionRevision();
    if (ponderRunner_ && ponderRevision_ == revision && ponderSide_ == side)
        return;
    if (userSearched_ == std::pair{revision, side})
        return; // searched (or stopped) by the user just now
    CancelPonder();
    const std::optional<SearchInput> input = session_.SearchInputFor(side);
    if (!input)
        return;
    ponderRunner_ = MakeRunner();
    ponderSide_ = side;
    ponderRevision_ = revision;
    ponderRunner_->Start(*input, settings_.searchThreads, /*lowPriority=*/true);
}

void MainWindow::StopSearch() {
    if (!runner_->Running())
        return;
    stopRequested_ = true;
    runner_->Cancel();
}

void MainWindow::OnSearchFinished(const SearchOutcome& outcome) {
    Board lastBoard;
    CardStats completed;
    runner_->ReadProgress(lastBoard, completed);
    const bool stopped = std::exchange(stopRequested_, false);
    if (outcome.cancelled) { // stopped by the user, or the window closes
        if (stopped) {
            session_.CancelSearch(outcome.cardStats, lastBoard);
            SetSearchLock(false);
            emit SearchDone();
        }
        return;
    }
    const int side = session_.SearchSide();
    const std::optional<MoveChoice> choice = session_.FinishSearch(outcome.cardStats, lastBoard);
    if (side == kOpponent) {
        // The computer's card takes the road of a dragged one, end-of-game message included,
        // while the table is still locked and the search still marked as running.
        if (choice)
            PlayCard(choice->slot, choice->square);
        SetSearchLock(false);
        session_.EndSearch();
    } else {
        SetSearchLock(false);
    }
    emit SearchDone();
}

void MainWindow::OnBestPlayFinished(const PerfectOutcome& outcome) {
    if (outcome.cancelled) // only when the window closes
        return;
    session_.SetBestPlay(outcome);
    if (statistics_)
        statistics_->Refresh();
}

StatsView MainWindow::CurrentStats() const {
    StatsView view;
    if (runner_->Running()) {
        runner_->ReadProgress(view.searchBoard, view.cardStats);
        view.gamesCounted = runner_->GamesCounted();
        view.gamesTotal = runner_->GamesTotal();
        view.secondsRunning = runner_->SecondsRunning();
    } else {
        view.cardStats = session_.SearchRows();
        view.searchBoard = session_.LastSearchBoard();
    }
    view.searchRunning = session_.SearchRunning();
    const Proposal& proposal = session_.CurrentProposal();
    view.proposalCell = proposal.cell;
    view.proposalCard = proposal.card;
    view.searchSide = session_.SearchSide();
    const PerfectOutcome& bestPlay = session_.BestPlay();
    view.margins = bestPlay.moves;
    view.bestMove = bestPlay.best;
    view.bestMoveCard = session_.BestMoveCard();
    return view;
}

} // namespace kav
